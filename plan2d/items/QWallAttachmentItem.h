#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeWall;
class WallAttachment;

// A door or window inside its wall's item: blanks the wall's face lines across the opening
// and draws two solid jambs; subclasses draw the rest in updateOpening. The item deletes
// itself when its opening leaves the wall.
class QWallAttachmentItem : public QBaseHomeGraphicsItem {
public:
    QWallAttachmentItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    // Gap and jambs, then updateOpening.
    void updateFromEntity() override;
    // Lays out the subclass's own parts.
    virtual void updateOpening() {}

    QGraphicsRectItem* gap() const { return m_gap; }
    QGraphicsRectItem* jamb0() const { return m_jamb0; }
    QGraphicsRectItem* jamb1() const { return m_jamb1; }

protected:
    // Scene units across the wall, read from the opening's current wall.
    float wallThickness() const;
    float openingWidth() const;

private:
    void onWallChanged(WallAttachment*, HomeWall*);

    WallAttachment* m_opening;
    QGraphicsRectItem* m_gap;
    QGraphicsRectItem* m_jamb0;
    QGraphicsRectItem* m_jamb1;
};
