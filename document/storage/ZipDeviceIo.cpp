#include "document/storage/ZipDeviceIo.h"

namespace {

ZipDeviceIo* self(voidpf opaque)
{
    return static_cast<ZipDeviceIo*>(opaque);
}

voidpf openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

int closeStream(voidpf, voidpf)
{
    return 0;
}

int streamError(voidpf, voidpf)
{
    return 0;
}

} // namespace

ZipDeviceIo::ZipDeviceIo(QIODevice& device, qint64 maxSize)
    : m_device(device)
    , m_maxSize(maxSize)
{
    m_functions.zopen64_file = openStream;
    m_functions.zread_file = read;
    m_functions.zwrite_file = write;
    m_functions.ztell64_file = tell;
    m_functions.zseek64_file = seek;
    m_functions.zclose_file = closeStream;
    m_functions.zerror_file = streamError;
    m_functions.opaque = this;
}

uLong ZipDeviceIo::read(voidpf opaque, voidpf, void* buf, uLong size)
{
    const qint64 count = self(opaque)->m_device.read(static_cast<char*>(buf), static_cast<qint64>(size));
    return count > 0 ? static_cast<uLong>(count) : 0;
}

uLong ZipDeviceIo::write(voidpf opaque, voidpf, const void* buf, uLong size)
{
    ZipDeviceIo* s = self(opaque);
    // A short write is minizip's sign of a full disk; it then fails the archive.
    if (s->m_maxSize >= 0 && s->m_device.pos() + static_cast<qint64>(size) > s->m_maxSize)
        return 0;
    const qint64 count = s->m_device.write(static_cast<const char*>(buf), static_cast<qint64>(size));
    return count > 0 ? static_cast<uLong>(count) : 0;
}

ZPOS64_T ZipDeviceIo::tell(voidpf opaque, voidpf)
{
    return static_cast<ZPOS64_T>(self(opaque)->m_device.pos());
}

long ZipDeviceIo::seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    QIODevice& device = self(opaque)->m_device;
    const qint64 size = device.size();
    // Offsets come from the archive itself: anything beyond the end is a damaged archive.
    if (offset > static_cast<ZPOS64_T>(size))
        return -1;
    qint64 target = static_cast<qint64>(offset);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: break;
    case ZLIB_FILEFUNC_SEEK_CUR: target += device.pos(); break;
    case ZLIB_FILEFUNC_SEEK_END: target += size; break;
    default: return -1;
    }
    if (target > size || !device.seek(target))
        return -1;
    return 0;
}
