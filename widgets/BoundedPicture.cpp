/*
 * Checks the dimensions declared in the raw bytes first, and starts the PNG reader only when that
 * check reports no fault.
 */
#include "widgets/BoundedPicture.h"

#include <QBuffer>
#include <QImageReader>

QImage decodeBoundedPng(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (!pictureSizeFault(data, static_cast<std::size_t>(bytes.size()), false, kWebPictureLimits).empty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer, "png").read();
}
