#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

// A PNG of four quarters of four colours (red, green over blue, white), so that a picture
// turned, mirrored or stretched on its way to the screen shows.
inline const QColor kPictureQuarters[2][2] = {{QColor(230, 20, 20), QColor(20, 200, 20)},
                                              {QColor(20, 20, 230), QColor(240, 240, 240)}};

inline QByteArray quarteredPng(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            painter.fillRect(column * width / 2, row * height / 2, width / 2, height / 2, kPictureQuarters[row][column]);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}
