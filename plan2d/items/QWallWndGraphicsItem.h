#pragma once

#include "plan2d/items/QWallAttachmentItem.h"

class HomeWindow;

// A window: two half-width sashes at the bay depth and, for a bay window, side walls from
// the wall face out to the glazing.
class QWallWndGraphicsItem : public QWallAttachmentItem {
public:
    QWallWndGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    void updateOpening() override;

    const OpeningPart& sash0() const { return part(m_sash0); }
    const OpeningPart& sash1() const { return part(m_sash1); }
    const OpeningPart& side0() const { return part(m_side0); }
    const OpeningPart& side1() const { return part(m_side1); }

private:
    HomeWindow* m_window;
    int m_sash0;
    int m_sash1;
    int m_side0;
    int m_side1;
};
