#include "plan2d/IView2D.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

namespace {
// The metre per scene unit of the pixel mapping (float) and of the scene mapping (double)
// differ in their last digits; both are kept so that results match earlier versions.
constexpr float kPixelMetre = 0.014285714f;
constexpr double kSceneMetre = 0.0142857142857143;
} // namespace

void IView2D::setCursor(Qt::CursorShape shape)
{
    m_cursorSet = true;
    widget()->setCursor(QCursor(shape));
}

Vector2 IView2D::mapToWorld(int x, int y)
{
    return mapToScene(x, y) * kPixelMetre;
}

Vector2 IView2D::mapToWorld(const QMouseEvent* event)
{
    return mapToWorld(event->x(), event->y());
}

Vector2 IView2D::mapToWorld(const QPoint& pixel)
{
    return mapToWorld(pixel.x(), pixel.y());
}

Vector2 IView2D::mapToScene(const QMouseEvent* event)
{
    return mapToScene(event->x(), event->y());
}

Vector2 IView2D::sceneToWorld(float x, float y)
{
    return Vector2(static_cast<float>(x * kSceneMetre), static_cast<float>(y * kSceneMetre));
}
