#pragma once

#include <QByteArray>
#include <QImage>

// Pictures that arrive from the web service (the login code, the advertising picture, the
// shared models' thumbnails) are decoded only when their header declares at most this many
// pixels a side: a few hundred kilobytes of PNG can declare gigabytes of pixels.
constexpr int kMaxPictureSide = 1024;

// The PNG bytes decoded, or a null image when they are no picture, or when the header's
// dimensions, read before any pixel, pass kMaxPictureSide.
QImage decodeBoundedPng(const QByteArray& bytes);
