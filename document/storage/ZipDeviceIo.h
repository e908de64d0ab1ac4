#pragma once

#include <QByteArray>
#include <QIODevice>
#include <minizip/ioapi.h>

// minizip file callbacks over an open QIODevice: archives are read from and written to a
// QFile, a QSaveFile (replaced only once complete) or a QBuffer (bytes in memory), and
// nothing inside an archive is ever handed to the file system as a name.
//
// minizip reads every header a few bytes at a time and seeks before each; those small reads
// are served from two windows of the device, one following the central directory and one the
// entries, so that a file opened unbuffered sees a read per window instead of some two
// hundred per entry.
class ZipDeviceIo
{
public:
    // Writes that would take the device beyond maxSize bytes fail, which fails the archive.
    explicit ZipDeviceIo(QIODevice& device, qint64 maxSize = -1);

    // Callbacks for unzOpen2_64 and zipOpen2_64; valid while this object lives.
    zlib_filefunc64_def* functions() { return &m_functions; }

private:
    struct Window
    {
        qint64 start = 0;
        QByteArray bytes;
        bool holds(qint64 pos) const { return pos >= start && pos < start + bytes.size(); }
    };

    static uLong read(voidpf opaque, voidpf stream, void* buf, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buf, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);

    qint64 readAt(char* out, qint64 size);
    const Window* windowAt(qint64 pos);
    qint64 readDevice(qint64 pos, char* out, qint64 size);

    QIODevice& m_device;
    qint64 m_maxSize;
    // minizip's position and the device's size as minizip has made it; the device itself is
    // moved only when bytes go in or out.
    qint64 m_pos = 0;
    qint64 m_size = 0;
    Window m_windows[2];
    int m_lastUsed = 0;
    zlib_filefunc64_def m_functions {};
};
