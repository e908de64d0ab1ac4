#include "Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace {

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

std::string qrCodePng(const std::string& text)
{
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    // Four modules of quiet zone, five pixels a module: about 200 pixels for a short text.
    const int quiet = 4;
    const int scale = 5;
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        }
    }
    painter.end();
    return pngBytes(image);
}

std::string adImagePng()
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 180));
    QPainter painter(&image);
    painter.fillRect(20, 20, 280, 140, QColor(250, 200, 60));
    painter.end();
    return pngBytes(image);
}
