#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

// A PNG declaring that size, with its signature and header chunk, all that weighing it reads,
// and as many bytes as the most deflated RGBA pixels of that size take: a shorter file is
// refused before it is decoded, and so weighs nothing of its picture.
inline QByteArray pngOfSize(std::uint32_t width, std::uint32_t height)
{
    QByteArray header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char((side >> shift) & 0xff));
    }
    const qint64 leastPixelBytes = qint64(width) * height * 4 / 1032 + 64;
    return header + QByteArray("\x08\x06\0\0\0", 5) + QByteArray(int(leastPixelBytes), '\0');
}
