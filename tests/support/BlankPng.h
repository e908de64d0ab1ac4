#pragma once

#include <QByteArray>
#include <QtEndian>
#include <zlib.h>

// A well-formed PNG of width x height transparent RGBA pixels, deflated row by row without
// ever holding the pixels: 8192 pixels square take about 260 KB and decode to 256 MiB.
inline QByteArray blankPng(quint32 width, quint32 height)
{
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(data.size()), bytes.data());
        const QByteArray typed = QByteArray(type) + data;
        QByteArray crc(4, '\0');
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
                     crc.data());
        return bytes + typed + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA

    // One row: the filter byte "none" and four zero bytes per pixel.
    QByteArray row(int(1 + 4 * width), '\0');
    QByteArray pixels;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    char out[65536];
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            pixels.append(out, int(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels)
        + chunk("IEND", QByteArray());
}
