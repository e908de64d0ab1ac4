#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <array>

class HomeWall;
class WallAttachment;

// A part an opening item paints itself, in the item's frame: a rectangle or, with a span,
// the outline of a pie (a door's swing, as Qt's ellipse item draws a part of an ellipse),
// placed at `pos`.
struct OpeningPart {
    QRectF rect;
    QPointF pos;
    bool visible = true;
    // Sixteenths of a degree, 0 along +x; a span of 0 paints the rectangle.
    int startAngle = 0;
    int spanAngle = 0;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
};

// A door or window inside its wall's item: blanks the wall's face lines across the opening
// and draws two solid jambs; subclasses draw the rest in updateOpening. The item deletes
// itself when its opening leaves the wall.
//
// The item paints its parts itself rather than through child items, as the wall item paints
// its faces: a plan holds thousands of openings, and every item costs the scene as much as
// a few lines do, to draw, to index and to take down.
class QWallAttachmentItem : public QBaseHomeGraphicsItem {
public:
    QWallAttachmentItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    // Gap and jambs, then updateOpening.
    void updateFromEntity() override;
    // Lays out the subclass's own parts.
    virtual void updateOpening() {}

    const OpeningPart& gap() const { return m_parts[kGap]; }
    const OpeningPart& jamb0() const { return m_parts[kJamb0]; }
    const OpeningPart& jamb1() const { return m_parts[kJamb1]; }

    // Every visible part, in the order they were added; later ones paint over earlier ones.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The pen of the doors' and windows' own parts.
    static QPen partPen();

protected:
    // A new part of the subclass, with the line colour's pen and no brush; returns its index.
    int addLinePart();
    // A part the subclass added; the subclass calls prepareGeometryChange before it changes
    // one outside updateOpening.
    OpeningPart& part(int index) { return m_parts[index]; }
    const OpeningPart& part(int index) const { return m_parts[index]; }

    // Scene units across the wall, read from the opening's current wall.
    float wallThickness() const;
    float openingWidth() const;

private:
    enum { kGap, kJamb0, kJamb1, kOwnParts };
    static constexpr int kMaxParts = kOwnParts + 4;

    void onWallChanged(WallAttachment*, HomeWall*);

    WallAttachment* m_opening;
    std::array<OpeningPart, kMaxParts> m_parts;
    int m_partCount = kOwnParts;
};
