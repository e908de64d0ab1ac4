/*
 * Lets minizip read and write a zip through a QIODevice instead of a file of its own. Minizip
 * calls the static functions with the adapter as opaque pointer, and they work on one logical
 * position, m_pos, which seek moves without touching the device. Reads pass through two buffered
 * windows or, when large, go straight to the device; writes go directly to it and empty both
 * windows.
 */
#include "document/storage/ZipDeviceIo.h"

#include <cstring>

namespace {

// Some thousand directory records or local headers at a time; reads at least this large go
// straight to the device.
constexpr qint64 WindowSize = 64 * 1024;

ZipDeviceIo* self(voidpf opaque)
{
    return static_cast<ZipDeviceIo*>(opaque);
}

// The name and mode are ignored: the device is already open, and the adapter itself serves as the
// non-null stream handle.
voidpf openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

// The device stays open, as it belongs to the caller.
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
    , m_pos(device.pos())
    , m_size(device.size())
{
    m_functions.zopen64_file = openStream;
    m_functions.zread_file = read;
    m_functions.zwrite_file = write;
    m_functions.ztell64_file = tell;
    m_functions.zseek64_file = seek;
    m_functions.zclose_file = closeStream;
    m_functions.zerror_file = streamError;
    // Minizip keeps this address, so the adapter must stay in place until the archive is closed.
    m_functions.opaque = this;
}

qint64 ZipDeviceIo::readDevice(qint64 pos, char* out, qint64 size)
{
    if (m_device.pos() != pos && !m_device.seek(pos))
        return -1;
    return m_device.read(out, size);
}

const ZipDeviceIo::Window* ZipDeviceIo::windowAt(qint64 pos)
{
    for (int i = 0; i < 2; ++i) {
        if (m_windows[i].holds(pos)) {
            m_lastUsed = i;
            return &m_windows[i];
        }
    }
    // The other window keeps the place minizip returns to next.
    m_lastUsed = 1 - m_lastUsed;
    Window& window = m_windows[m_lastUsed];
    window.start = pos;
    window.bytes.resize(static_cast<int>(WindowSize));
    const qint64 count = readDevice(pos, window.bytes.data(), WindowSize);
    // A failed read (-1) leaves the window empty rather than holding stale bytes.
    window.bytes.resize(static_cast<int>(qMax<qint64>(count, 0)));
    return count > 0 ? &window : nullptr;
}

// Copies piecewise across window borders: with a window of bytes 0 to 65535 and m_pos 65000, a
// read of 1000 takes 536 bytes, then 464 from a new window. At the end or on an error it returns
// the shorter count.
qint64 ZipDeviceIo::readAt(char* out, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 wanted = size - done;
        bool held = false;
        for (const Window& window : m_windows)
            held = held || window.holds(m_pos);
        if (!held && wanted >= WindowSize) {
            const qint64 count = readDevice(m_pos, out + done, wanted);
            if (count <= 0)
                break;
            m_pos += count;
            done += count;
            continue;
        }
        const Window* window = windowAt(m_pos);
        if (!window)
            break;
        const qint64 count = qMin(wanted, window->start + window->bytes.size() - m_pos);
        std::memcpy(out + done, window->bytes.constData() + (m_pos - window->start), static_cast<size_t>(count));
        m_pos += count;
        done += count;
    }
    return done;
}

uLong ZipDeviceIo::read(voidpf opaque, voidpf, void* buf, uLong size)
{
    return static_cast<uLong>(self(opaque)->readAt(static_cast<char*>(buf), static_cast<qint64>(size)));
}

uLong ZipDeviceIo::write(voidpf opaque, voidpf, const void* buf, uLong size)
{
    ZipDeviceIo* s = self(opaque);
    // A short write is minizip's sign of a full disk; it then fails the archive.
    if (s->m_maxSize >= 0 && s->m_pos + static_cast<qint64>(size) > s->m_maxSize)
        return 0;
    if (s->m_device.pos() != s->m_pos && !s->m_device.seek(s->m_pos))
        return 0;
    const qint64 count = s->m_device.write(static_cast<const char*>(buf), static_cast<qint64>(size));
    if (count <= 0)
        return 0;
    // What the windows hold may just have been written over.
    for (Window& window : s->m_windows)
        window.bytes.clear();
    s->m_pos += count;
    // Rewriting earlier bytes must not shrink the size: 4 bytes written at 14 of 500 leave it 500.
    s->m_size = qMax(s->m_size, s->m_pos);
    return static_cast<uLong>(count);
}

ZPOS64_T ZipDeviceIo::tell(voidpf opaque, voidpf)
{
    return static_cast<ZPOS64_T>(self(opaque)->m_pos);
}

// The unsigned check comes first, so the cast cannot turn a huge offset negative. The sum is
// checked again: size 100, position 60 and offset 50 from the current position give 110, which is
// refused with m_pos unchanged.
long ZipDeviceIo::seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    ZipDeviceIo* s = self(opaque);
    // Offsets come from the archive itself: anything beyond the end is a damaged archive.
    if (offset > static_cast<ZPOS64_T>(s->m_size))
        return -1;
    qint64 target = static_cast<qint64>(offset);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: break;
    case ZLIB_FILEFUNC_SEEK_CUR: target += s->m_pos; break;
    case ZLIB_FILEFUNC_SEEK_END: target += s->m_size; break;
    default: return -1;
    }
    if (target > s->m_size)
        return -1;
    s->m_pos = target;
    return 0;
}
