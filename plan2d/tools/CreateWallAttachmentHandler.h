#pragma once

#include "foundation/WeakRef.h"
#include "plan2d/WithButtonViewHandler.h"

class HomeWall;
class WallAttachment;

// Puts openings into walls: while the pointer is over a wall a preview opening sits in it
// at the pointer's place along the wall (kept inside the wall), moving into whichever wall
// the pointer is over; off every wall it leaves its wall and a click does nothing. A left
// click on a wall places the opening as one undo step; the next move over a wall starts a
// new one.
class CreateWallAttachmentHandler : public WithButtonViewHandler {
public:
    CreateWallAttachmentHandler() = default;
    ~CreateWallAttachmentHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    void activate() override {}
    void deactivate() override;

    // A new opening with its class's defaults, in no wall and no document.
    virtual WallAttachment* createOpening() = 0;
    // The top-most pickable wall under the pointer, or null.
    HomeWall* findWallAt(QMouseEvent* event, IView2D* view);

    WallAttachment* previewOpening() const { return m_previewOpening.get(); }

private:
    void destroyPreview();

    WeakRef<WallAttachment> m_previewOpening;
};
