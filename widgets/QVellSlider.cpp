#include "widgets/QVellSlider.h"

#include "foundation/EventBoundary.h"
#include "foundation/Files.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

QVellSlider::QVellSlider(QWidget* parent)
    : QWidget(parent)
    , m_background(appFilePath("/icon/slider_bg.png"), "png")
    , m_arrow(appFilePath("/icon/slider_arrow.png"), "png")
{
    setCursor(Qt::OpenHandCursor);
}

void QVellSlider::setValue(float value)
{
    m_value = value;
    repaint();
}

QRect QVellSlider::backgroundRect() const
{
    const int imageHeight = m_background.height();
    const int top = imageHeight < height() ? (height() - imageHeight) / 2 : 0;
    return QRect(0, top, width(), imageHeight);
}

QRect QVellSlider::arrowRect() const
{
    const QRect background = backgroundRect();
    const int left = static_cast<int>((width() - m_arrow.width()) * m_value);
    const int top = background.top() + background.height() - m_arrow.height();
    return QRect(left, top, m_arrow.width(), m_arrow.height());
}

void QVellSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawImage(backgroundRect(), m_background);
    if (!m_arrow.isNull())
        painter.drawImage(arrowRect(), m_arrow);
}

void QVellSlider::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_pressX = event->x();
    m_valueAtPress = m_value;
}

void QVellSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int travel = width() - m_arrow.width();
    // A slider no wider than its arrow has no travel; the arrow stays where it is.
    if (travel <= 0)
        return;
    const float v = std::clamp(float(event->x() - m_pressX) / float(travel) + m_valueAtPress, 0.0f, 1.0f);
    m_value = v;
    repaint();
    EventBoundary::run("slider drag", [&] { valueChanged.emit(v); });
}

void QVellSlider::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
