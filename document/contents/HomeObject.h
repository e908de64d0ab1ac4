#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>
#include <QString>
#include <memory>
#include <vector>

class CustomModelParts;
class EmbedFileRef;
class RenderMaterial;

// A placed piece of furniture or fixture: an instance of a library symbol with a position
// (z: height of its base), Euler angles in degrees (z turns it in the plan), a scale, its
// own material overrides and, optionally, a custom model imported from an FBX file whose
// part list and meshes are embedded in the design. The footprint is the symbol drawing's
// size (millimetres) times the scale and the custom model's scale.
class HomeObject : public HomeEntityBase,
                   public IResizableEntity,
                   public IRotatableEntity,
                   public IClonableEntity,
                   public IResizable3DEntity {
public:
    HomeObject();
    ~HomeObject() override;

    REFLECTED_CLASS(HomeObject, 4)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields, then "materials" (written also when there are none).
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // The fields; the symbol size from the library; the materials; the custom-model hold.
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 8; }
    // The footprint turned by rotate.z about position.
    OrientedRect2d bounds() const override;

    // The symbol the object shows; lamps answer their built-in symbol whatever the field says.
    virtual QString symbolUrl() const { return m_symbolUrl; }
    // Emits fieldChanged for "symbolUrl".
    void setSymbolUrl(const QString& url);

    // Plan interfaces.
    Vector2 position() override { return getPosition2d(); }
    // Leaves z; emits geometryChanged only.
    bool setPosition(const Vector2& p) override;
    Vector2 size() override;
    // Scales the footprint to the size; a scale is never 1e-6 or less, and a footprint
    // side of no natural size keeps its scale. Emits geometryChanged.
    bool setSize(const Vector2& s) override;
    Vector2 widthAxis() override { return Vector2::fromAngle(m_rotate.z); }
    float rotation() override { return m_rotate.z; }
    // Stores the angle wrapped into [0, 360); emits geometryChanged.
    void setRotation(float degrees) override;
    Vector2 rotationCenter() override { return getPosition2d(); }
    // A copy with the same fields and copies of the materials, added to the current
    // document where the source stands.
    HomeEntityBase* clone() override;

    // 3D interfaces; the setters write through the reflected fields.
    void setPosition3d(const Ogre::Vector3& p) override;
    Ogre::Vector3 position3d() override { return m_position; }
    // Stores the Euler angles (x roll, y pitch, z yaw; ZYX order) of the orientation.
    void setOrientation(const Ogre::Quaternion& q) override;
    Ogre::Quaternion orientation() override;
    Ogre::AxisAlignedBox localBox() override { return m_modelBounds; }
    Ogre::Vector3 scale3d() override { return m_scale; }
    void setScale3d(const Ogre::Vector3& s) override;

    Vector2 getPosition2d() const { return Vector2(m_position.x, m_position.y); }
    // Emits geometryChanged.
    void setPosition2d(const Vector2& p);
    float getElevation() const { return m_position.z; }
    // No signal.
    void setElevation(float z) { m_position.z = z; }
    Vector2 getScale2d() const { return Vector2(m_scale.x, m_scale.y); }
    // Applies the scale floor to each side; emits geometryChanged.
    void setScale2d(const Vector2& s);
    float getScaleZ() const { return m_scale.z; }
    // No signal.
    void setScaleZ(float z) { m_scale.z = z; }
    Ogre::Vector3 getRotate() const { return m_rotate; }
    Ogre::Vector3 getCustomModelScale() const { return m_customModelScale; }
    // The scale the object is shown at, as loadXml reads an object's element: across the plan
    // its scale times its custom model scale (what the plan draws its symbol at), and up its
    // scale (what the 3D view stands its model up at).
    static Ogre::Vector3 storedShownScale(const rapidxml::xml_node<>& element);

    // Width and depth of the symbol drawing in drawing units (millimetres); no signal.
    Vector2 getSymbolSize() const { return m_symbolSize; }
    void setSymbolSize(const Vector2& size) { m_symbolSize = size; }
    void setModelBounds(const Ogre::AxisAlignedBox& box) { m_modelBounds = box; }

    // Custom model (HomeObjectCustomModel.cpp).
    QString customModel() const { return m_customModel; }
    // Stores the name, lets go of the material list (the materials are not destroyed: whoever
    // replaces the model keeps them, as CustomModelCommand does, but no longer hold their
    // embedded images for the design), holds the model's files, takes the given materials if
    // any with their images and emits fieldChanged for "customModel".
    void setCustomModel(const QString& name, const std::vector<RenderMaterial*>* materials);
    // The custom model's natural footprint (metres) over the symbol's; a side of the
    // symbol without size keeps its factor. Emits fieldChanged for "customModelScale".
    void setCustomModelSize(float width, float depth);
    // Holds the part list named by customModel, its reading and every mesh file it names, so
    // that they are saved with the design. Missing files and unreadable part lists are logged
    // and skipped: the object then shows its symbol's model.
    void refreshCustomModel();
    // The held files: the part list's, and one per mesh file its parts name that exists.
    const std::shared_ptr<EmbedFileRef>& customModelRef() const { return m_customModelRef; }
    const std::vector<std::shared_ptr<EmbedFileRef>>& meshRefs() const { return m_meshRefs; }
    // The reading of the held part list, shared by every object that shows it; null without one.
    const std::shared_ptr<const CustomModelParts>& customModelParts() const { return m_customModelParts; }

    // Material overrides, each for the model material named by its orginalName.
    std::vector<RenderMaterial*> getMaterials() const { return m_materials; }
    // The object owns it from now on.
    void addMaterial(RenderMaterial* material) { m_materials.push_back(material); }

protected:
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_rotate = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    QString m_symbolUrl;
    QString m_customModel;
    Ogre::Vector3 m_customModelScale = Ogre::Vector3::UNIT_SCALE;

    Vector2 m_symbolSize;

private:
    void emitFieldChanged(const char* name);
    void releaseCustomModel();

    Ogre::AxisAlignedBox m_modelBounds;
    std::vector<RenderMaterial*> m_materials;
    std::shared_ptr<EmbedFileRef> m_customModelRef;
    std::shared_ptr<const CustomModelParts> m_customModelParts;
    std::vector<std::shared_ptr<EmbedFileRef>> m_meshRefs;
};
