// The FBX import on arbitrary bytes into engine meshes, ".mesh" files and a part list, on an
// engine without a render system as the tests run it: it imports or refuses, never crashes,
// hands back nothing when it refuses and leaves no engine mesh behind either way.
#include "exchange/FbxModelConverter.h"
#include "exchange/VellConvertException.h"
#include "fuzz/FuzzSupport.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>

#include <cstdio>
#include <cstdlib>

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
        converter.importFile(path, files);
    } catch (const VellConvertException&) {
        if (!files.empty() || !converter.warnings.isEmpty())
            std::abort();
    }
    if (Ogre::MeshManager::getSingleton().getResourceIterator().hasMoreElements())
        std::abort();
    return 0;
}
