#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>

// How well a text reads where it is shown: the contrast ratio (as the web's accessibility
// guidelines define it, 1 to 21) between the ground that most of the widget's pixels show
// and the pixel that stands out most from it, the strokes of the text. Read from the window as
// drawn, so that whatever shows through a widget without a ground of its own counts.
namespace textcontrast {

inline double luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

inline double ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double shownContrast(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    const double groundLuminance = luminance(ground);
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ratio(luminance(it.key()), groundLuminance));
    return best;
}

// The contrast of the widget's text as its window draws it, over the part of the widget
// that shows (a scroll area may show a part of it, or none); 0 where none shows.
inline double shownContrast(QWidget* widget)
{
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return 0;
    QWidget* window = widget->window();
    const QImage shot = window->grab(QRect(widget->mapTo(window, shown.topLeft()), shown.size())).toImage();
    return shownContrast(shot);
}

} // namespace textcontrast
