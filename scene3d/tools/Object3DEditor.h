#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/View3DKeyTargets.h"
#include "scene3d/materials/TargetBinding.h"
#include "scene3d/scene/ObjectBase3d.h"


namespace Ogre {
class SceneNode;
class SubEntity;
} // namespace Ogre

// The selection of the 3D view: at most one 3D object, outlined, its bounds centre the
// camera's pivot. The selection follows the object until it ends, or until the view stops
// showing it: its entity, or that of an object it hangs below (a door's wall), is deleted or
// hidden in 3D.
class Object3DEditor : public IService, public I3DSelectionDeleter
{
public:
    static constexpr const char* Identifier = I3DSelectionDeleter::serviceId;
    // The registered service, or null.
    static Object3DEditor* instance();

    // The hit node and part of the click that changed the selection; null otherwise.
    Signal<void(Ogre::SceneNode*, Ogre::SubEntity*)> selectionChanged;

    Object3DEditor();
    ~Object3DEditor() override;

    // Null clears the selection. Announces every call, also for the object already selected.
    void select(ObjectBase3d* object, Ogre::SceneNode* hitNode, Ogre::SubEntity* hitPart);
    ObjectBase3d* selected() const { return m_selection.target(); }
    // Deletes the selected object's entity as one undoable step.
    void deleteSelected() override;

private:
    void onSelectedDestroyed(DestroySender*);
    void onSelectedAliveChanged(bool alive);
    void onSelectedVisibilityChanged();
    // Drops the selection when the view no longer shows the selected object.
    void dropUnlessShown();
    void refreshOutline();
    void dropSelection();

    TargetBinding<ObjectBase3d> m_selection;
};
