/*
 * Places entities from a creator function by way of a preview that is already in the document.
 * Activation makes the preview, moves position it, and a left click turns it into a placed entity
 * and starts the next one. m_previewEntity holds the one under way; leaving the tool or destroying
 * the handler discards it.
 */
#include "plan2d/tools/CreateObjectAbstractViewHandler.h"

#include "document/home/HomeDocument.h"
#include "document/contents/HomePointLight.h"
#include "foundation/EntityInterfaces.h"
#include "plan2d/IView2D.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/PreviewEntity.h"

#include <QMouseEvent>

namespace {

IMovable3DEntity* movable3d(HomeEntityBase* entity)
{
    return static_cast<IMovable3DEntity*>(entity->queryInterface(Movable3DEntityId));
}

} // namespace

CreateObjectAbstractViewHandler::~CreateObjectAbstractViewHandler()
{
    destroyPreview();
}

// Overwrites m_previewEntity without discarding what it held, so callers must have emptied it
// first.
void CreateObjectAbstractViewHandler::createPreview()
{
    HomeEntityBase* entity = m_creator ? m_creator() : nullptr;
    if (!entity)
        return;
    IMovable3DEntity* movable = movable3d(entity);
    HomeDocument* document = HomeDocument::current();
    if (!movable || !document) {
        // The entity is in no document yet, so it has to be destroyed here.
        entity->destroy();
        return;
    }
    entity->setPreview(true);
    // Lamps and ceilings share the stacking of ceiling lamps in the plan.
    entity->setZOffset(document->getMaxZOffset(HomePointLight::kTypeId) + 0.000001f);
    m_elevation = movable->position3d().z;
    m_previewEntity = entity;
    m_previewMoved = false;
    document->addEntity(entity);
    entity->setVisible(false, false);
}

void CreateObjectAbstractViewHandler::destroyPreview()
{
    discardPreview(m_previewEntity);
}

void CreateObjectAbstractViewHandler::restartPreview()
{
    destroyPreview();
    createPreview();
}

void CreateObjectAbstractViewHandler::activate()
{
    if (!m_previewEntity)
        createPreview();
}

void CreateObjectAbstractViewHandler::deactivate()
{
    destroyPreview();
    WithButtonViewHandler::deactivate();
}

bool CreateObjectAbstractViewHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    HomeEntityBase* entity = m_previewEntity.get();
    if (!entity)
        return true;
    IMovable3DEntity* movable = movable3d(entity);
    const Vector2 p = view->mapToWorld(event);
    Ogre::Vector3 v = movable->position3d();
    v.x = p.x;
    v.y = p.y;
    // Starts from the creator's height again on each move: a lamp made at 2.88 and lowered to 2.44
    // under a ceiling returns to 2.88 once outside it.
    v.z = m_elevation;
    if (m_adjustPosition)
        m_adjustPosition(v);
    movable->setPosition3d(v);
    entity->setVisible(true, false);
    m_previewMoved = true;
    return true;
}

bool CreateObjectAbstractViewHandler::mousePressed(QMouseEvent* event, IView2D*)
{
    // Not handled here, even while a preview exists.
    if (event->button() == Qt::RightButton)
        return false;
    HomeEntityBase* entity = m_previewEntity.get();
    if (event->button() != Qt::LeftButton || !entity || !m_previewMoved)
        return true;
    placePreviewEntity(entity);
    // Let go before the next preview is made; a reference kept here would let destroyPreview
    // discard the entity just placed.
    m_previewEntity = nullptr;
    createPreview();
    return true;
}
