#include "ui/plan/PlanPictureFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// The border pixel on each side.
constexpr int kBorder = 1;

} // namespace

PlanPictureFrame PlanPictureFrame::of(const QRectF& sceneRect)
{
    PlanPictureFrame frame;
    const double width = sceneRect.width();
    const double height = sceneRect.height();
    if (sceneRect.isNull() || !(width >= 0 && height >= 0) || !std::isfinite(sceneRect.left()) ||
        !std::isfinite(sceneRect.top()) || !std::isfinite(width) || !std::isfinite(height))
        return frame;
    // The pixels a side beyond the plan's own: margins, border and one for rounding up.
    const double extra = 2 * (kMargin + kBorder) + 1;
    double scale = 1;
    if (width > 0)
        scale = std::min(scale, (kMaxSide - extra) / width);
    if (height > 0)
        scale = std::min(scale, (kMaxSide - extra) / height);
    if ((width * scale + extra) * (height * scale + extra) > double(kMaxPixels)) {
        // The scale at which (width s + extra)(height s + extra) is kMaxPixels, in the form that
        // keeps its precision however thin the plan.
        const double b = extra * (width + height);
        const double c = double(kMaxPixels) - extra * extra;
        scale = 2 * c / (b + std::sqrt(b * b + 4 * width * height * c));
    }
    frame.scene = sceneRect;
    frame.scale = scale;
    const int border = 2 * (kMargin + kBorder);
    frame.size = QSize(int(std::ceil(width * scale)) + border, int(std::ceil(height * scale)) + border);
    return frame;
}

QTransform PlanPictureFrame::toPicture() const
{
    const double inset = kMargin + kBorder;
    return QTransform(scale, 0, 0, -scale, inset - scene.left() * scale, inset + scene.bottom() * scale);
}

QRect PlanPictureFrame::planPixels() const
{
    return QRect(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);
}
