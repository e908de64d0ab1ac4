#pragma once

#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>

#include <array>
#include <cstddef>
#include <unordered_map>

class OrientedRect2d;

// The frames of the selected entities, all in one item of the plan scene: a selection of every
// entity of a large design adds one item to the scene, not one for each entity, and its
// frames come and go without touching the scene's index or its list of items. A frame lies
// around an entity's plan bounds as IObjectEditor::placeFrame lays one out; a paint draws the
// frames that meet what it exposes.
class SelectionFrames : public QGraphicsItem {
public:
    SelectionFrames();

    // Lays the frame of the key around the bounds, adding it when there was none.
    void place(const void* key, const OrientedRect2d& bounds);
    void remove(const void* key);
    void clear();
    // The frame of the key, its corners in scene coordinates; empty when it has none.
    QPolygonF frameOf(const void* key) const;
    std::size_t count() const { return m_frames.size(); }
    const QPen& pen() const { return m_pen; }
    // Gives the frames' colour the alpha (0 to 1).
    void setAlpha(qreal alpha);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The frames are about to change where they lie.
    void changing();

    struct Frame {
        std::array<QPointF, 4> corners;
        QRectF box;
    };
    std::unordered_map<const void*, Frame> m_frames;
    QPen m_pen;
    // Worked out again when asked after a change.
    mutable QRectF m_bounds;
    mutable bool m_boundsStale = false;
};
