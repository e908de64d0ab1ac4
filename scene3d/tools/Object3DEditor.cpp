#include "scene3d/tools/Object3DEditor.h"

#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/HomeEntityBase.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/SubtreeBounds.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreSceneNode.h>

namespace {

// The middle of what the object shows. Its parts hang on nodes below its own, whose box in the
// octree holds only what is attached to the node itself.
Ogre::Vector3 middleOf(const Ogre::SceneNode* node)
{
    const Ogre::AxisAlignedBox box = currentSubtreeWorldBounds(node);
    return box.isFinite() ? box.getCenter() : node->_getDerivedPosition();
}

void showOutline(const std::vector<Ogre::Entity*>& entities, Ogre::SceneNode* node)
{
    if (RenderEngine* engine = RenderEngine::existing())
        engine->setSelectionOutline(entities, node);
}

// The object itself, then each object it hangs below.
template <class Visit>
void forObjectAndOwners(ObjectBase3d* object, Visit visit)
{
    for (SceneContainerNode* node = object; node; node = node->parentContainer()) {
        if (auto* owner = dynamic_cast<ObjectBase3d*>(node))
            visit(owner);
    }
}

// Whether the view shows the object: the outline is drawn from its parts whether the view
// shows them or not.
bool shownInView(ObjectBase3d* object)
{
    bool shown = true;
    forObjectAndOwners(object, [&shown](ObjectBase3d* owner) {
        if (HomeEntityBase* entity = owner->entity())
            shown = shown && entity->isAlive() && entity->isVisible(true);
    });
    return shown;
}

} // namespace

Object3DEditor* Object3DEditor::instance()
{
    return dynamic_cast<Object3DEditor*>(ServiceRegistry::instance()->getService(Identifier));
}

Object3DEditor::Object3DEditor()
{
    m_selection.setRebind([this](SignalSaferGroup& group, ObjectBase3d* object) {
        group.connect(object->destroyed, this, &Object3DEditor::onSelectedDestroyed, object);
        group.connect(object->contentChanged, this, &Object3DEditor::refreshOutline, object);
        forObjectAndOwners(object, [this, &group](ObjectBase3d* owner) {
            if (HomeEntityBase* entity = owner->entity()) {
                group.connect(entity->aliveChanged, this, &Object3DEditor::onSelectedAliveChanged, entity);
                group.connect(entity->visible3dChanged, this, &Object3DEditor::onSelectedVisibilityChanged, entity);
            }
        });
    });
}

Object3DEditor::~Object3DEditor() = default;

void Object3DEditor::select(ObjectBase3d* object, Ogre::SceneNode* hitNode, Ogre::SubEntity* hitPart)
{
    ObjectBase3d* current = m_selection.target();
    if (current && current != object)
        current->setSelected(false);
    if (object && object != current)
        object->setSelected(true);
    if (object != current)
        m_selection.setTarget(object);

    if (object) {
        Ogre::SceneNode* node = object->sceneNode();
        ViewGlobals::setPivot(middleOf(node));
        showOutline(object->highlightEntities(), node);
    } else {
        showOutline({}, nullptr);
        ViewGlobals::clearPivot();
    }
    selectionChanged.emit(hitNode, hitPart);
}

void Object3DEditor::dropSelection()
{
    m_selection.setTarget(nullptr);
    selectionChanged.emit(nullptr, nullptr);
    showOutline({}, nullptr);
}

// The pivot stays where it was in both reactions: the camera keeps turning about the place
// the object stood.
void Object3DEditor::onSelectedDestroyed(DestroySender*)
{
    dropSelection();
}

void Object3DEditor::onSelectedAliveChanged(bool)
{
    dropUnlessShown();
}

void Object3DEditor::onSelectedVisibilityChanged()
{
    dropUnlessShown();
}

void Object3DEditor::dropUnlessShown()
{
    ObjectBase3d* object = m_selection.target();
    if (!object || shownInView(object))
        return;
    object->setSelected(false);
    dropSelection();
}

void Object3DEditor::refreshOutline()
{
    if (ObjectBase3d* object = m_selection.target())
        showOutline(object->highlightEntities(), object->sceneNode());
}

void Object3DEditor::deleteSelected()
{
    ObjectBase3d* object = m_selection.target();
    if (!object || !object->entity())
        return;
    // Without the undo list the deletion could never be taken back: refuse it.
    ICommandManager* commands = ICommandManager::service();
    if (!commands)
        return;
    HomeEntityBase* entity = object->entity();
    commands->push(new CreateEntityCommand(entity, true));
    entity->setAlive(false);
}
