/*
 * Lets minizip work on a byte array through a table of callbacks instead of a file. Each callback
 * that touches the bytes gets the stream object back as its opaque pointer, and reading, writing
 * and seeking share one position in it.
 */
#include "document/ZipMemoryIo.h"

#include <cstring>

namespace {

ZipMemoryStream* self(voidpf opaque)
{
    return static_cast<ZipMemoryStream*>(opaque);
}

// The stream object doubles as the file handle: minizip takes a non-null result as a successful
// open, and the name and mode play no part.
voidpf openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

// Nothing is released here, so the finished archive can still be fetched through bytes() after
// minizip has closed it.
int closeStream(voidpf, voidpf)
{
    return 0;
}

int streamError(voidpf, voidpf)
{
    return 0;
}

} // namespace

ZipMemoryStream::ZipMemoryStream(const QByteArray& source)
    : m_bytes(source)
    , m_maxSize(source.size())
{
    setUpFunctions();
}

ZipMemoryStream::ZipMemoryStream(qint64 maxSize)
    : m_maxSize(maxSize)
{
    setUpFunctions();
}

void ZipMemoryStream::setUpFunctions()
{
    m_functions.zopen64_file = openStream;
    m_functions.zread_file = read;
    m_functions.zwrite_file = write;
    m_functions.ztell64_file = tell;
    m_functions.zseek64_file = seek;
    m_functions.zclose_file = closeStream;
    m_functions.zerror_file = streamError;
    // minizip passes this pointer to the callbacks, so the stream must stay at the same address
    // while an archive is open on it.
    m_functions.opaque = this;
}

uLong ZipMemoryStream::read(voidpf opaque, voidpf, void* buf, uLong size)
{
    ZipMemoryStream* s = self(opaque);
    const qint64 available = qMax<qint64>(0, s->m_bytes.size() - s->m_pos);
    // A read near the end is cut short: with 10 bytes and position 8, a request for 4 copies 2,
    // and the next one returns 0.
    const qint64 count = qMin<qint64>(available, static_cast<qint64>(size));
    if (count > 0)
        std::memcpy(buf, s->m_bytes.constData() + s->m_pos, static_cast<size_t>(count));
    s->m_pos += count;
    return static_cast<uLong>(count);
}

uLong ZipMemoryStream::write(voidpf opaque, voidpf, const void* buf, uLong size)
{
    ZipMemoryStream* s = self(opaque);
    // The limit applies to where the write ends: with a maximum of 100 and position 96, 4 bytes
    // fit, while 5 are refused whole and change nothing.
    const qint64 end = s->m_pos + static_cast<qint64>(size);
    // A short write is minizip's sign of a full disk; it then fails the archive.
    if (end > s->m_maxSize)
        return 0;
    if (end > s->m_bytes.size()) {
        if (s->m_pos == s->m_bytes.size()) {
            s->m_bytes.append(static_cast<const char*>(buf), static_cast<int>(size));
            s->m_pos = end;
            return size;
        }
        // The write starts inside the array but runs past its end: with 10 bytes and position 8,
        // writing 4 grows it to 12 and overwrites the last 2.
        s->m_bytes.resize(static_cast<int>(end));
    }
    std::memcpy(s->m_bytes.data() + s->m_pos, buf, size);
    s->m_pos = end;
    return size;
}

ZPOS64_T ZipMemoryStream::tell(voidpf opaque, voidpf)
{
    return static_cast<ZPOS64_T>(self(opaque)->m_pos);
}

long ZipMemoryStream::seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    ZipMemoryStream* s = self(opaque);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->m_pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->m_bytes.size(); break;
    default: return -1;
    }
    // Offsets come from the archive itself: anything outside the bytes is a damaged archive.
    if (offset > static_cast<ZPOS64_T>(s->m_bytes.size()))
        return -1;
    // The offset is at most the array's size by now, so the sum cannot overflow. It can still land
    // outside: with 10 bytes and position 8, a relative offset of 4 gives 12 and is refused.
    const qint64 target = base + static_cast<qint64>(offset);
    if (target > s->m_bytes.size())
        return -1;
    s->m_pos = target;
    return 0;
}
