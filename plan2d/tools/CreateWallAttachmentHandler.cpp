/*
 * Drags a preview opening along the wall under the pointer and leaves it there on a left click.
 * mouseMoved makes the opening on first contact with a wall and reuses it, attached or detached,
 * until mousePressed places it and clears the reference. A click goes by the wall the last move
 * attached the opening to, not by a new pick.
 */
#include "plan2d/tools/CreateWallAttachmentHandler.h"

#include "document/walls/HomeWall.h"
#include "document/home/I2DSceneManager.h"
#include "document/walls/WallAttachment.h"
#include "plan2d/IView2D.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/PreviewEntity.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int kWallMask = 1;

// The distance of the opening's near edge from position1 for the pointer p, kept so that
// the opening stays inside the wall.
float positionAlong(const HomeWall* wall, const WallAttachment* opening, const Vector2& p)
{
    const float d = wall->getSegment().projectDistance(p);
    // A 0.9 m opening in a 4 m wall starts at 3.1 m at the latest, so a pointer at 3.6 m gives
    // 3.1. In a wall shorter than the opening the limit is negative, and the outer max turns it
    // into 0.
    const float last = wall->getLength() - opening->getWidth();
    return std::max(0.0f, std::min(d, last));
}

} // namespace

CreateWallAttachmentHandler::~CreateWallAttachmentHandler()
{
    destroyPreview();
}

HomeWall* CreateWallAttachmentHandler::findWallAt(QMouseEvent* event, IView2D* view)
{
    I2DSceneManager* pickSet = I2DSceneManager::service();
    if (!pickSet)
        return nullptr;
    return dynamic_cast<HomeWall*>(pickSet->pick(view->mapToWorld(event), kWallMask));
}

bool CreateWallAttachmentHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    HomeWall* wall = findWallAt(event, view);
    WallAttachment* opening = m_previewOpening.get();
    if (!wall) {
        if (opening)
            opening->detachFromWall();
        return true;
    }
    if (!opening) {
        opening = createOpening();
        opening->setPreview(true);
        m_previewOpening = opening;
    }
    if (opening->wall() != wall) {
        // Taken out of the old wall first, so that it does not sit in two walls at once.
        opening->detachFromWall();
        wall->addAttachment(opening);
    }
    opening->setPosition(positionAlong(wall, opening, view->mapToWorld(event)));
    return true;
}

bool CreateWallAttachmentHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() != Qt::LeftButton)
        return WithButtonViewHandler::mousePressed(event, view);
    WallAttachment* opening = m_previewOpening.get();
    if (!opening || !opening->wall())
        return true;
    placePreviewEntity(opening);
    m_previewOpening = nullptr;
    return true;
}

void CreateWallAttachmentHandler::destroyPreview()
{
    discardPreview(m_previewOpening);
}

void CreateWallAttachmentHandler::deactivate()
{
    destroyPreview();
    WithButtonViewHandler::deactivate();
}
