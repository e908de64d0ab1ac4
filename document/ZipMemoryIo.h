#pragma once

#include <QByteArray>
#include <minizip/ioapi.h>

// minizip file callbacks over a byte array, so that archives are parsed and built in memory:
// a design is read from disk in one go and written in one go (no half-written file), and
// nothing inside an archive is ever handed to the file system.
class ZipMemoryStream
{
public:
    // Reads the given bytes.
    explicit ZipMemoryStream(const QByteArray& source);
    // Writes into an empty buffer that refuses to grow past maxSize bytes.
    explicit ZipMemoryStream(qint64 maxSize);

    // Callbacks for unzOpen2_64 and zipOpen2_64; valid while this stream lives.
    zlib_filefunc64_def* functions() { return &m_functions; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    static uLong read(voidpf opaque, voidpf stream, void* buf, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buf, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);

    void setUpFunctions();

    QByteArray m_bytes;
    qint64 m_pos = 0;
    qint64 m_maxSize = 0;
    zlib_filefunc64_def m_functions {};
};
