#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"

class RenderMaterial;

// A rectangular column standing on the floor, centred on its position; it never turns. It
// owns the material of its faces ("pillar_face").
class HomePillar : public HomeEntityBase, public IResizableEntity, public IClonableEntity {
public:
    HomePillar();
    ~HomePillar() override;

    REFLECTED_CLASS(HomePillar, 7)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields, then "materials" with the one material.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 16; }
    OrientedRect2d bounds() const override;

    Vector2 position() override { return m_position; }
    // Emits geometryChanged.
    bool setPosition(const Vector2& p) override;
    Vector2 size() override { return m_size; }
    // Stored as given, without any limit; emits geometryChanged.
    bool setSize(const Vector2& s) override;
    Vector2 widthAxis() override { return Vector2(1, 0); }
    // A copy with an equal but separate material, added to the current document where the
    // source stands.
    HomeEntityBase* clone() override;

    int shape() const { return m_shape; }
    // A new pillar's width and depth, metres.
    static Vector2 defaultSize() { return Vector2(0.4f, 0.4f); }
    RenderMaterial* getMaterial() const { return m_material; }

private:
    Vector2 m_position;
    // Width (plan x) and depth (plan y), metres.
    Vector2 m_size = defaultSize();
    // Kept and saved only: every pillar is drawn as a rectangle.
    int m_shape = 0;
    RenderMaterial* m_material;
};
