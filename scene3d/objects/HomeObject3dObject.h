#pragma once

#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <QString>

class HomeObject;

// The 3D form of a piece of furniture: the model of its library symbol, the stretched
// generic model of a symbol imported from a DXF drawing, or the custom model the user gave
// it (unless the design cannot show that model: then the symbol's). The lamp objects build on
// it and load their own fittings.
class HomeObject3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit HomeObject3dObject(HomeObject* object);
    ~HomeObject3dObject() override;

    HomeObject* homeObject() const { return m_object; }

    // Fires after the model was replaced, so the material panel lists the new parts.
    Signal<void()> materialsChanged;

    void build() override;
    // Only the parts of the model count: they hang directly below the model node.
    bool containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override;
    bool isSelectable() override { return true; }
    void* queryInterface(int id) override;
    void fitToBounds(Ogre::AxisAlignedBox box) override;
    void applyEntity(HomeEntityBase* entity) override;

    // The model to load while the object has no custom model.
    virtual QString modelPath();
    // The symbol's unified material name; empty when it names none.
    virtual QString unifiedMaterial();

    void applyMaterial(RenderMaterial* material) override;
    std::vector<RenderMaterial*> materials() override;
    Signal<void()>* materialsChangedSignal() override { return &materialsChanged; }
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    // Whether the object shows a symbol imported from a DXF drawing (fixed at construction).
    bool isEmbeddedSymbol() const { return m_embedded; }

    static void registerCreator();

private:
    void loadModel();
    void onFieldChanged(Field* field, EntityBase* entity);

    HomeObject* m_object;
    bool m_embedded = false;
    // False while a custom model the object has cannot be shown and its symbol's model shows.
    bool m_showsCustomModel = false;
    SignalSaferGroup m_fieldConnections;
};
