/*
 * Turns mouse and key events of the 3D view into selection and hover highlight. A press and a move
 * both go through pick(), which casts the pixel's ray with the current prober and maps the scene
 * node it hits to a scene object; the press hands the result to the editor, the move to the hover
 * binding and the engine's highlight. The binding and the highlight are separate states that have
 * to change together: dropHover() clears both, and signals of the hovered object refresh or clear
 * the highlight between moves.
 */
#include "scene3d/tools/Select3DViewHandler.h"

#include "document/environment/RenderSetting.h"
#include "foundation/HomeEntityBase.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/IView3D.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Object3DEditor.h"

#include <OgreAxisAlignedBox.h>

namespace {
constexpr int EscapeKey = 27;
constexpr unsigned AllObjects = 0xFFFFFFFFu;

void showHighlight(const std::vector<Ogre::Entity*>& entities, Ogre::SubEntity* part)
{
    if (RenderEngine* engine = RenderEngine::existing())
        engine->setHighlightTargets(entities, part);
}
} // namespace

Select3DViewHandler::Select3DViewHandler()
{
    // An object may come without an entity, so the alive signal is connected only where there is
    // one; content and destruction are watched on the object itself.
    m_hover.setRebind([this](SignalSaferGroup& group, ObjectBase3d* object) {
        group.connect(object->contentChanged, this, &Select3DViewHandler::onHoverContentChanged, object);
        group.connect(object->destroyed, this, &Select3DViewHandler::onHoverDestroyed, object);
        if (HomeEntityBase* entity = object->entity())
            group.connect(entity->aliveChanged, this, &Select3DViewHandler::onHoverAliveChanged, entity);
    });
}

Select3DViewHandler::~Select3DViewHandler() = default;

Object3DEditor* Select3DViewHandler::editor()
{
    // Looked up on first use. A null result is not final: the next call asks again.
    if (!m_editor)
        m_editor = Object3DEditor::instance();
    return m_editor;
}

HomeScene3d* Select3DViewHandler::scene()
{
    if (!m_scene)
        m_scene = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    return m_scene;
}

// Both outputs are nulled first, so callers may pass uninitialised pointers and read them after
// any early return. A node can be hit and still belong to no object: the result is then null while
// the node stays set.
ObjectBase3d* Select3DViewHandler::pick(IView3D* view, int x, int y, Ogre::SceneNode** node, Ogre::SubEntity** part)
{
    *node = nullptr;
    *part = nullptr;
    Ogre::SceneProber* prober = ViewGlobals::prober;
    if (!prober || !view || !scene())
        return nullptr;
    *node = prober->probe(view->cameraRayAt(x, y), AllObjects, nullptr, part);
    if (!*node)
        return nullptr;
    Ogre::AxisAlignedBox bounds;
    return scene()->findObjectByNode(*node, bounds);
}

bool Select3DViewHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != 1)
        return false;
    Ogre::SceneNode* node;
    Ogre::SubEntity* part;
    ObjectBase3d* object = pick(view, event->x, event->y, &node, &part);
    if (Object3DEditor* selection = editor()) {
        if (object)
            selection->select(object, node, part);
        else
            selection->select(nullptr, nullptr, nullptr);
    }
    return true;
}

void Select3DViewHandler::dropHover()
{
    showHighlight({}, nullptr);
    if (m_hover.target())
        m_hover.setTarget(nullptr);
}

bool Select3DViewHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    if (m_hover.target())
        dropHover();
    if (event->overGizmo) {
        showHighlight({}, nullptr);
        return false;
    }
    // Tested after the old hover is dropped, so a highlight left from before the setting was
    // turned off still goes with the next move.
    if (!RenderSetting::instance()->isPrehightLight())
        return false;
    Ogre::SceneNode* node;
    Ogre::SubEntity* part;
    if (ObjectBase3d* object = pick(view, event->x, event->y, &node, &part)) {
        m_hover.setTarget(object);
        std::vector<Ogre::Entity*> entities = object->highlightEntities();
        // An object that cannot be selected still shows its entities, but no single part of it.
        if (!object->isSelectable())
            part = nullptr;
        // The selection is outlined already: only the part under the pointer shows.
        if (editor() && editor()->selected() == object)
            entities.clear();
        showHighlight(entities, part);
    }
    return true;
}

bool Select3DViewHandler::keyPressed(View3DKeyEvent* event, IView3D*)
{
    if (event->virtualKey != EscapeKey)
        return false;
    if (Object3DEditor* selection = editor())
        selection->select(nullptr, nullptr, nullptr);
    return true;
}

void Select3DViewHandler::pointerLeft(IView3D*)
{
    dropHover();
}

void Select3DViewHandler::deactivate()
{
    // The hover goes before the signal, so listeners no longer find a hovered object.
    dropHover();
    deactivated.emit();
}

void Select3DViewHandler::onHoverContentChanged()
{
    // The entities are fetched again, as the list shown before the change may no longer match the
    // content.
    if (ObjectBase3d* object = m_hover.target())
        showHighlight(object->highlightEntities(), nullptr);
}

void Select3DViewHandler::onHoverDestroyed(DestroySender*)
{
    // Clears the highlight without asking the dying object for its entities.
    showHighlight({}, nullptr);
}

void Select3DViewHandler::onHoverAliveChanged(bool alive)
{
    // Only the loss of life ends the hover; an entity that comes back is highlighted again by the
    // next move over it.
    if (alive)
        return;
    dropHover();
}
