#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <zlib.h>

// A 128 x 128 PNG of one colour.
inline QByteArray colourPng(const QColor& colour)
{
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// A small PNG whose header declares width x height (with a correct checksum): decoding it
// would take what the header says.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = colourPng(Qt::gray);
    // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

inline bool keepArtefact(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    return image.save(folder + QLatin1Char('/') + name);
}
