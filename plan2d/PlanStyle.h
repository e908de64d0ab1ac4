#pragma once

#include <QColor>
#include <QPen>

// Drawing constants shared by the plan view, its scene and every plan item.
namespace PlanStyle {

// Scene units per plan metre.
constexpr float kSceneScale = 70.0f;

inline QColor lineColor() { return QColor(241, 241, 241); }
inline QColor backgroundColor() { return QColor(40, 40, 43); }
// Tool overlays drawn over the plan.
inline QColor overlayColor() { return QColor(0, 153, 255); }
// Stacking of tool overlays and the tip box: above every plan item, below the editor's
// hover frame and selection axes.
constexpr qreal kToolOverlayZ = 9999;

// A pen made from a colour alone: solid and cosmetic (one pixel at every zoom).
inline QPen pen(const QColor& color) { return QPen(color, 0); }

} // namespace PlanStyle
