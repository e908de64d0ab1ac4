#pragma once

#include "foundation/geometry/Vector2.h"

#include <QGraphicsItemGroup>

class QGraphicsArrow;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// A dimension line between two plan points: two arrows pointing out from a label with the
// length in millimetres, and two extension lines at the measured points. The line stands
// `offset` metres to the side of the measured points and is flipped for directions that
// point left, so that the label never reads upside down.
class QGraphicsDistanceIndicator : public QGraphicsItemGroup {
public:
    // With no parent the indicator is added to the scene.
    QGraphicsDistanceIndicator(QGraphicsItem* parent, QGraphicsScene* scene);

    // Metres; takes effect at the next setPoints.
    void setOffset(float offset) { m_offset = offset; }
    float offset() const { return m_offset; }
    // Plan points in metres. Points closer than 1e-5 m leave the layout as it was.
    void setPoints(const Vector2& from, const Vector2& to);
    // A yellow box behind the label, which then turns black.
    void setHighlighted(bool on);
    void updateHighlight();

    QGraphicsSimpleTextItem* label() const { return m_label; }
    QGraphicsItemGroup* labelGroup() const { return m_labelGroup; }
    QGraphicsArrow* arrow1() const { return m_arrow1; }
    QGraphicsArrow* arrow2() const { return m_arrow2; }
    QGraphicsLineItem* extension1() const { return m_extension1; }
    QGraphicsLineItem* extension2() const { return m_extension2; }
    QGraphicsRectItem* highlight() const { return m_highlight; }

    // The label text of a length: whole millimetres, truncated.
    static QString millimetreText(float metres);

private:
    float m_offset = 0.5f;
    QGraphicsItemGroup* m_labelGroup;
    QGraphicsSimpleTextItem* m_label;
    QGraphicsArrow* m_arrow1;
    QGraphicsArrow* m_arrow2;
    QGraphicsLineItem* m_extension1;
    QGraphicsLineItem* m_extension2;
    QGraphicsRectItem* m_highlight = nullptr;
};
