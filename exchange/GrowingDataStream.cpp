/*
 * Backs an engine stream with a byte array and one cursor that reads and writes share. A write
 * overwrites from the cursor and lengthens the array only where it runs past the end. Seeking and
 * skipping keep the cursor within the bytes, so no gap can arise.
 */
#include "exchange/GrowingDataStream.h"

#include <algorithm>
#include <cstring>

GrowingDataStream::GrowingDataStream(size_t expectedSize) : Ogre::DataStream(READ | WRITE)
{
    m_bytes.reserve(static_cast<int>(expectedSize));
}

size_t GrowingDataStream::read(void* buf, size_t count)
{
    const size_t available = static_cast<size_t>(m_bytes.size()) - std::min(m_pos, static_cast<size_t>(m_bytes.size()));
    count = std::min(count, available);
    std::memcpy(buf, m_bytes.constData() + m_pos, count);
    m_pos += count;
    return count;
}

size_t GrowingDataStream::write(const void* buf, size_t count)
{
    if (m_pos + count > static_cast<size_t>(m_bytes.size())) {
        // Room at least doubles, so many small writes seldom move the bytes: at a full 100, one
        // more byte reserves 200.
        if (m_bytes.capacity() < static_cast<int>(m_pos + count))
            m_bytes.reserve(static_cast<int>(std::max(m_pos + count, static_cast<size_t>(m_bytes.capacity()) * 2)));
        m_bytes.resize(static_cast<int>(m_pos + count));
    }
    std::memcpy(m_bytes.data() + m_pos, buf, count);
    m_pos += count;
    mSize = static_cast<size_t>(m_bytes.size());
    return count;
}

void GrowingDataStream::skip(long count)
{
    seek(static_cast<size_t>(std::max<long>(0, static_cast<long>(m_pos) + count)));
}

void GrowingDataStream::seek(size_t pos)
{
    m_pos = std::min(pos, static_cast<size_t>(m_bytes.size()));
}
