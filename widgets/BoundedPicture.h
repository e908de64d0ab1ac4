#pragma once

#include "foundation/PictureSize.h"

#include <QByteArray>
#include <QImage>

// Pictures that arrive from the web service (the login code, the advertising picture, the
// shared models' thumbnails) are decoded only when their header declares at most this many
// pixels a side: a few hundred kilobytes of PNG can declare gigabytes of pixels.
constexpr int kMaxWebPictureSide = 1024;
constexpr PictureLimits kWebPictureLimits{kMaxWebPictureSide, std::int64_t(kMaxWebPictureSide) * kMaxWebPictureSide};

// The PNG bytes decoded, or a null image when they are no picture, or when the header's
// dimensions, read before any pixel, pass kWebPictureLimits.
QImage decodeBoundedPng(const QByteArray& bytes);
