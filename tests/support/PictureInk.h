#pragma once

#include <QImage>
#include <QRect>

// Some pixel of the region differs from the region's first one: something was drawn there
// (a label's text, a button's face), not just the background.
inline bool hasInk(const QImage& picture, const QRect& region)
{
    const QRgb background = picture.pixel(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}
