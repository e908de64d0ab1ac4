#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <OgreVector.h>
#include <QString>
#include <vector>

class HomeObject;
class RenderMaterial;

// Records the replacement of an object's custom model, its materials and the custom model's
// scale (which the 3D view sets once it has loaded the model). Made (and pushed) just before
// the object gets its new model, so it captures them as they were; each undo or redo swaps
// them with the object's current ones.
//
// The materials the command holds are those the object has let go of, so the command owns
// them and destroys them when it ends. Until the edit is made the command's list is still
// the object's own; those materials stay with the object. The object and the materials are
// held weakly: once the object is destroyed, undo and redo do nothing, and the materials
// that ended with it are not touched again.
class CustomModelCommand : public SwapCommand
{
public:
    explicit CustomModelCommand(HomeObject* object);
    ~CustomModelCommand() override;
    CustomModelCommand(const CustomModelCommand&) = delete;
    CustomModelCommand& operator=(const CustomModelCommand&) = delete;

private:
    void exchange() override;

    QString m_customModel;
    Ogre::Vector3 m_customModelScale;
    std::vector<WeakRef<RenderMaterial>> m_materials;
    WeakRef<HomeObject> m_object;
};
