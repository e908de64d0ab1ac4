#pragma once

#include "foundation/EntityBase.h"
#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "scene3d/materials/MaterialBinding.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMaterial.h>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EnvReflectMaterial;
class HomeEntityBase;
class IMaterialEntity;
class RenderMaterial;
class Vector2;

namespace Ogre {
class Entity;
class SceneNode;
class SubEntity;
} // namespace Ogre

// Base of the 3D objects that show document entities, one object per entity. The object
// follows its entity's alive and 3D-visibility flags from construction, builds its engine
// content only when initialised, and ends itself when its entity is destroyed. What it changes
// in the engine follows its making, its clearing, or a change of its entity or of a material it
// draws with: each of those asks the view for a frame.
class ObjectBase3d : public SceneContainerNode
{
public:
    using Creator = std::function<ObjectBase3d*(HomeEntityBase*)>;
    using Field = ClassDefinitionBase::Field;

    // Subclasses emit it after rebuilding their engine content.
    Signal<void()> contentChanged;

    ObjectBase3d(HomeEntityBase* entity, SceneContainerNode* parent);
    ~ObjectBase3d() override;

    // Builds the content and starts following the entity's geometry. Once per object.
    void initialise();
    bool isInitialised() const { return m_initialised; }

    virtual void build() {}
    // True when node is this object's node or below it; bounds get the whole object's box.
    virtual bool containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds);
    virtual ObjectBase3d* pick(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds);
    virtual std::vector<Ogre::Entity*> highlightEntities() { return m_entities; }
    virtual bool isSelectable() { return true; }
    virtual void* queryInterface(int) { return nullptr; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    virtual void fitToBounds(Ogre::AxisAlignedBox) {}
    virtual void onMaterialApplied(RenderMaterial*, Ogre::SubEntity*, Field*) {}
    virtual void onModelLoaded() {}
    virtual void applyEntity(HomeEntityBase* entity) = 0;
    virtual void alignModelToOrigin();
    bool contentVisible() const override { return m_visible; }

    // The entity shown; the 3D tools and side panels reach it through here.
    HomeEntityBase* entity() const { return m_entity; }
    bool isVisible() const { return m_visible; }
    bool isSelected() const { return m_selected; }
    Ogre::SceneNode* modelNode() const { return m_modelNode; }
    const std::vector<Ogre::Entity*>& entities() const { return m_entities; }
    const std::map<std::string, Ogre::SceneNode*>& namedNodes() const { return m_namedNodes; }
    const std::vector<ReflectionClone>& reflections() const { return m_reflections; }

    // The object owns the entities from here on.
    void addEntity(Ogre::Entity* entity);
    void addEntities(const std::vector<Ogre::Entity*>& entities);
    // Drops every engine entity, the model, the bindings and the reflection clones.
    void clearContent();

    static Ogre::Vector3 planPointTo3d(const Vector2& point, float z);
    // A second registration for one type id replaces the first.
    static void registerCreator(int typeId, Creator creator);
    // A new, not yet initialised object for the entity; null when its type has no creator.
    static ObjectBase3d* create(HomeEntityBase* entity);

    // How a reflective material reaches the reflection cube it names by guid: the cube's map
    // (null when there is none or it is not captured yet) and the cube's box-projection
    // constants, written into pass 0. The cube objects register it; until one does, no cube
    // exists, and a reflection gets no map and an unbounded box.
    struct ReflectionCubes {
        Ogre::TexturePtr (*cubeTextureOf)(const QString& guid);
        void (*applyBoxToMaterial)(const QString& guid, const Ogre::MaterialPtr& material);
    };
    static void registerReflectionCubes(const ReflectionCubes& cubes);

    // Material binding.
    void bindMaterial(Ogre::SubEntity* part, RenderMaterial* material);
    // As bindMaterial, for a part whose material other parts show too and which the binding
    // must not write into: the parts bound so show the copy of that material that all parts
    // of every material of the same look share, until this material changes; then they take
    // a copy of their own first. The parts bound so to one material show one material.
    void bindSharedMaterial(Ogre::SubEntity* part, RenderMaterial* material);
    void applyAllMaterials();
    MaterialBinding& bindingFor(RenderMaterial* material);
    void applyBoundMaterial(RenderMaterial* material);
    // Writes the material's pictures into its parts again as each arrives that was still being
    // decoded when they were written; the parts show untextured meanwhile.
    void awaitTextures(MaterialBinding& binding);
    void applyRenderMaterial(RenderMaterial* material, Ogre::SubEntity* part, const Ogre::MaterialPtr& engineMaterial,
                             Field* field);
    void onMaterialFieldChanged(Field* field, EntityBase* material);
    void onReflectMaterialChanged(RenderMaterial* material);
    ReflectionClone& reflectionFor(Ogre::Entity* entity);
    static void copyInnerUvScale(Ogre::SubEntity* from, Ogre::SubEntity* to);
    void hideReflectionPart(Ogre::SubEntity* clonePart);
    void refreshReflectionUvScales();
    void applyToReflection(RenderMaterial* material, const Ogre::MaterialPtr& cloneMaterial, Field* field);
    void applyReflectParams(Field* field, EntityBase* reflection);
    void onReflectCubeUpdated(EnvReflectMaterial* reflection);
    void onReflectCubeMoved(EnvReflectMaterial* reflection);
    static void readRenderMaterial(RenderMaterial* material, const Ogre::MaterialPtr& engineMaterial);
    // The materials of the entity by orginalName, the first of a name in list order: a model
    // load finds each part's material here in constant time, whatever the number of parts.
    using MaterialsByName = QHash<QString, RenderMaterial*>;
    static MaterialsByName materialsByName(IMaterialEntity* materials);
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) const;
    void setSelfLuminousColour(const Ogre::ColourValue& colour);
    const std::map<RenderMaterial*, std::unique_ptr<MaterialBinding>>& bindings() const { return m_bindings; }

    // Model loading: an application model by its MetaScene path, or a custom model by the
    // name of its embedded part list. What cannot be read gives an empty model node. A custom
    // model whose part list or a mesh of it is missing, or whose mesh fails the mesh check,
    // loads nothing: false, with the empty model node below the object's node.
    void loadMetaSceneModel(const QString& path);
    bool loadCustomModel(const QString& name);

private:
    void updateVisibility();
    void onAliveChanged(bool);
    void onFieldChanged(Field*, EntityBase*);
    void onGeometryChanged(HomeEntityBase* entity);
    void onEntityDestroyed(DestroySender*);
    // The binding's parts show the shared copy of its look.
    void showSharedLook(MaterialBinding& binding);
    // Writes what the field changed (null: every field) into the engine materials the
    // material's parts show.
    void showMaterialField(Field* field, RenderMaterial* material);
    ReflectionClone* findReflection(Ogre::Entity* source);
    Ogre::SubEntity* clonePartOf(Ogre::SubEntity* part);
    // Steps shared by both loaders once the parts are in the model node.
    void finishModel();
    void placeModel();
    // The side whose materials the user edits, or null.
    IMaterialEntity* materialEntity();
    // Binds the part to the entity's material of the name, or to a new one filled from the
    // model material `base`, which the entity adopts and `known` lists from then on.
    void bindModelPart(Ogre::SubEntity* part, const QString& materialName, const Ogre::MaterialPtr& base,
                       bool setQueue, MaterialsByName& known);

    Ogre::SceneNode* m_modelNode = nullptr;
    SignalSaferGroup m_connections;
    std::vector<Ogre::Entity*> m_entities;
    std::map<std::string, Ogre::SceneNode*> m_namedNodes;
    HomeEntityBase* m_entity;
    bool m_visible = true;
    std::map<RenderMaterial*, std::unique_ptr<MaterialBinding>> m_bindings;
    bool m_selected = false;
    std::vector<ReflectionClone> m_reflections;
    bool m_initialised = false;
};
