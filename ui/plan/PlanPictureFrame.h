#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

// Where the plan stands in its picture: a rectangle of the scene drawn upright as the plan view
// shows it (plan y upwards) at a pixel a scene unit (70 pixels a metre), inside a pixel of the
// plan's background for the smoothed edges of what lies on its border, inside a transparent
// margin. A plan that would pass kMaxSide pixels a side or kMaxPixels in all is drawn smaller,
// at the largest scale within both, so that the picture's memory (4 bytes a pixel) is bounded
// whatever the plan's extent.
struct PlanPictureFrame {
    static constexpr int kMargin = 20;
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 1LL << 25;

    // The frame of the scene rectangle; empty for a null or non-finite rectangle.
    static PlanPictureFrame of(const QRectF& sceneRect);

    bool isEmpty() const { return size.isEmpty(); }
    // The plan is drawn at less than a pixel a scene unit.
    bool isReduced() const { return scale < 1; }
    // Scene coordinates to the picture's pixels.
    QTransform toPicture() const;
    // The pixels the plan's background covers: the whole picture but its margin.
    QRect planPixels() const;

    QRectF scene;
    // Pixels a scene unit.
    double scale = 1;
    QSize size;
};
