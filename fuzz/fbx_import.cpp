// The FBX import on arbitrary bytes into engine meshes, ".mesh" files and a part list, on an
// engine without a render system as the tests run it: it imports or refuses, never crashes,
// hands back nothing when it refuses, places parts only where a float reaches, and leaves no
// engine mesh behind either way.
#include "exchange/FbxModelConverter.h"
#include "exchange/VellConvertException.h"
#include "fuzz/FuzzSupport.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace {

// Every placement of the part list is a number: no "inf" or "nan" is ever saved with a model.
bool placementsAreNumbers(const QByteArray& partList)
{
    QXmlStreamReader xml(partList);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const char* name : {"pos", "rotate", "scale"}) {
            const QStringRef value = xml.attributes().value(QLatin1String(name));
            if (value.contains(QLatin1String("inf")) || value.contains(QLatin1String("nan")))
                return false;
        }
    }
    return !xml.hasError();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    // The import names every file and mesh on standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    auto* log = new Ogre::LogManager;
    log->createLog("fuzz-fbx.log", true, false, true);
    new Ogre::Root("", "", "");
    new Ogre::DefaultHardwareBufferManager;
    Ogre::MaterialManager::getSingleton().initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = writeScratchFile(data, size, "fbx");
    std::vector<FbxModelConverter::MeshFile> files;
    FbxModelConverter converter;
    try {
        if (!placementsAreNumbers(converter.importFile(path, files)))
            std::abort();
    } catch (const VellConvertException&) {
        if (!files.empty())
            std::abort();
    }
    if (Ogre::MeshManager::getSingleton().getResourceIterator().hasMoreElements())
        std::abort();
    return 0;
}
