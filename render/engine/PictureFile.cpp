#include "render/engine/PictureFile.h"

#include "foundation/Log.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// The encoded picture's bytes. The engine's one encoder, stb_image_write's in its STBI codec
// plug-in, hands its picture over in a memory stream (as the engine's own encodeToFile expects)
// whose buffer it took with malloc, and the stream would free it with delete[] (Ogre 1.12's
// OGRE_FREE): the stream is told to leave the buffer, which is freed as it was taken.
QByteArray takeEncoded(const Ogre::DataStreamPtr& encoded)
{
    auto* memory = dynamic_cast<Ogre::MemoryDataStream*>(encoded.get());
    if (!memory)
        throw std::runtime_error("the encoder gave no picture in memory");
    const QByteArray bytes(reinterpret_cast<const char*>(memory->getPtr()), int(memory->size()));
    memory->setFreeOnClose(false);
    std::free(memory->getPtr());
    return bytes;
}

} // namespace

bool savePicture(Ogre::Image& picture, const QString& path)
{
    const std::string extension = QFileInfo(path).suffix().toLower().toStdString();
    QByteArray bytes;
    try {
        bytes = takeEncoded(picture.encode(extension));
    } catch (const std::exception& e) {
        writeLog("picture: cannot encode \"%s\": %s", path.toLocal8Bit().constData(), e.what());
        return false;
    }
    // A throw-away picture needs no flush to the disk, only the switch in one step.
    const QString partPath = path + ".part";
    QFile part(partPath);
    const bool written = part.open(QIODevice::WriteOnly | QIODevice::Truncate) && part.write(bytes) == bytes.size() &&
                         part.flush();
    part.close();
    if (!written || std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(path).constData()) != 0) {
        writeLog("picture: cannot write \"%s\": %s", path.toLocal8Bit().constData(),
                 written ? std::strerror(errno) : part.errorString().toLocal8Bit().constData());
        QFile::remove(partPath);
        return false;
    }
    return true;
}
