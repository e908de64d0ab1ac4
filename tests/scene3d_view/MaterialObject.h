#pragma once

#include "document/contents/HomePillar.h"
#include "document/materials/RenderMaterial.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <memory>

// A 3D object with editable materials: it keeps the materials the loaders hand it, in the
// order they came, as a furniture object keeps them in its entity.
class MaterialObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit MaterialObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    ~MaterialObject() override
    {
        // Reflection clones hang below the children's nodes: they go first.
        clearContent();
        for (SceneContainerNode* child : children)
            child->destroy();
        for (RenderMaterial* m : owned)
            m->destroy();
    }

    void applyEntity(HomeEntityBase*) override {}
    void* queryInterface(int id) override { return id == InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr; }
    void applyMaterial(RenderMaterial* m) override { owned.push_back(m); }
    std::vector<RenderMaterial*> materials() override { return owned; }
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }
    void onModelLoaded() override { ++modelsLoaded; }
    void fitToBounds(Ogre::AxisAlignedBox box) override { fitted = box; }

    // Boxes and planes built under this object; they end before it, as a wall's faces do.
    std::vector<SceneContainerNode*> children;
    std::vector<RenderMaterial*> owned;
    int modelsLoaded = 0;
    Ogre::AxisAlignedBox fitted;
};

// Writes a field of a material the way the property editor does: the value, then the signal.
template<class T>
void editField(RenderMaterial* m, const char* name, const T& value)
{
    ClassDefinitionBase::Field* field = m->classDefinition()->findField(name);
    field->value<T>(m) = value;
    m->fieldChanged.emit(field, m);
}
