#pragma once

#include <QIODevice>
#include <minizip/ioapi.h>

// minizip file callbacks over an open QIODevice: archives are read from and written to a
// QFile, a QSaveFile (replaced only once complete) or a QBuffer (bytes in memory), and
// nothing inside an archive is ever handed to the file system as a name.
class ZipDeviceIo
{
public:
    // Writes that would take the device beyond maxSize bytes fail, which fails the archive.
    explicit ZipDeviceIo(QIODevice& device, qint64 maxSize = -1);

    // Callbacks for unzOpen2_64 and zipOpen2_64; valid while this object lives.
    zlib_filefunc64_def* functions() { return &m_functions; }

private:
    static uLong read(voidpf opaque, voidpf stream, void* buf, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buf, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);

    QIODevice& m_device;
    qint64 m_maxSize;
    zlib_filefunc64_def m_functions {};
};
