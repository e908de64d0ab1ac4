#pragma once

#include "foundation/Signal.h"

#include <QImage>
#include <QWidget>

// A horizontal slider painted from two pictures beside the program ("/icon/slider_bg.png"
// stretched across, "/icon/slider_arrow.png" riding on it), reporting a position from 0
// (arrow at the left end) to 1 (at the right end). Any mouse button drags the arrow.
class QVellSlider : public QWidget {
public:
    explicit QVellSlider(QWidget* parent = nullptr);

    // Emitted on every move of a drag, with the new position.
    Signal<void(float)> valueChanged;

    float value() const { return m_value; }
    // Moves the arrow and repaints; emits nothing.
    void setValue(float value);
    // The arrow's rectangle as painted now, in widget pixels.
    QRect arrowRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect backgroundRect() const;

    QImage m_background;
    QImage m_arrow;
    bool m_dragging = false;
    int m_pressX = 0;
    float m_valueAtPress = 0;
    float m_value = 0;
};
