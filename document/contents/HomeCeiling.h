#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"

#include <OgreVector.h>

class HomeCeilingShapeBase;
class RenderMaterial;

// A box-shaped ceiling element (a suspended panel or a recess): a plan rectangle centred on
// position's x and y, standing on the elevation position.z, size.z high, turned by rotate
// degrees about the vertical axis and covered by one material ("ceiling"). It owns its
// shape and its material. Its 3D box faces carry mouldings.
class HomeCeiling : public HomeEntityBase,
                    public IMovable3DEntity,
                    public IResizableEntity,
                    public IRotatableEntity,
                    public IBox3dEntity {
public:
    HomeCeiling();
    ~HomeCeiling() override;

    REFLECTED_CLASS(HomeCeiling, 17)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields, then the shape's element, then "materials".
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // A first child that is no ceiling shape, or no child at all, gives the rectangle; a
    // "materials" child loads into the ceiling's material.
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 2048; }
    OrientedRect2d bounds() const override;

    // Through the field setter (fieldChanged, then geometryChanged).
    void setPosition3d(const Ogre::Vector3& position) override;
    Ogre::Vector3 position3d() override { return m_position; }

    // The plan setters below write the fields directly and emit only geometryChanged.
    Vector2 position() override { return {m_position.x, m_position.y}; }
    // Keeps the elevation.
    bool setPosition(const Vector2& position) override;
    Vector2 size() override { return {m_size.x, m_size.y}; }
    // Keeps the height; any size is taken.
    bool setSize(const Vector2& size) override;
    Vector2 widthAxis() override { return Vector2::fromAngle(m_rotate); }

    float rotation() override { return m_rotate; }
    // Stored as given, not wrapped.
    void setRotation(float degrees) override;
    Vector2 rotationCenter() override { return position(); }

    // Stands on position: from the elevation up by the height.
    Box3d box3d() override;

    // Kind 0 gives the ceiling a new rectangle shape (replacing the old one); other kinds
    // change nothing.
    void createShape(int kind);
    HomeCeilingShapeBase* getShape() const { return m_shape; }
    RenderMaterial* material() const { return m_material; }
    float height() const { return m_size.z; }

private:
    void replaceShape(HomeCeilingShapeBase* shape);

    Ogre::Vector3 m_position{Ogre::Vector3::ZERO};
    float m_rotate = 0;
    Ogre::Vector3 m_size{Ogre::Vector3::ZERO};

    HomeCeilingShapeBase* m_shape = nullptr;
    RenderMaterial* m_material = nullptr;
};
