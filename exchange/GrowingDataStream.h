#pragma once

#include <OgreDataStream.h>
#include <QByteArray>

// An engine stream that writes into bytes of its own, growing as it is written; the mesh
// serializer writes ".mesh" files into it without touching the disk.
class GrowingDataStream : public Ogre::DataStream
{
public:
    // `expectedSize`: bytes to make room for at once.
    explicit GrowingDataStream(size_t expectedSize = 0);

    const QByteArray& bytes() const { return m_bytes; }

    size_t read(void* buf, size_t count) override;
    size_t write(const void* buf, size_t count) override;
    void skip(long count) override;
    void seek(size_t pos) override;
    size_t tell() const override { return m_pos; }
    bool eof() const override { return m_pos >= static_cast<size_t>(m_bytes.size()); }
    void close() override {}

private:
    QByteArray m_bytes;
    size_t m_pos = 0;
};
