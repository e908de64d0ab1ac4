#pragma once

#include "plan2d/items/QWallAttachmentItem.h"

class HomeWindow;

// A window: two half-width sashes at the bay depth and, for a bay window, side walls from
// the wall face out to the glazing.
class QWallWndGraphicsItem : public QWallAttachmentItem {
public:
    QWallWndGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    void updateOpening() override;

    QGraphicsRectItem* sash0() const { return m_sash0; }
    QGraphicsRectItem* sash1() const { return m_sash1; }
    QGraphicsRectItem* side0() const { return m_side0; }
    QGraphicsRectItem* side1() const { return m_side1; }

private:
    HomeWindow* m_window;
    QGraphicsRectItem* m_sash0;
    QGraphicsRectItem* m_sash1;
    QGraphicsRectItem* m_side0;
    QGraphicsRectItem* m_side1;
};
