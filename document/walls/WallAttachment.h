#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"

#include <QString>
#include <vector>

class HomeWall;
class RenderMaterial;

// An opening set into a wall (a door or a window): placed by a distance along the wall's
// centre line from position1 to its near edge, a width towards position2, a height and a
// sill height. It belongs to its wall's list and is never a top-level entity.
//
// Its frame has its origin on the wall's body centre line at that distance, x along the
// wall and y along the wall's left normal.
class WallAttachment : public HomeEntityBase, public IResizableEntity, public IResizableInPlaneEntity {
public:
    WallAttachment();
    ~WallAttachment() override;

    static void declareFields(ClassDefinitionBase& definition);

    // Leaves the wall, then ends with its materials.
    void destroy() override;
    void* queryInterface(int id) override;
    // The fields, then a child "materials" with the materials in list order.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // The fields, then one new material per saved one, after those already in the list.
    void loadXml(rapidxml::xml_node<>* element) override;
    // The opening's part of the wall body widened by 5 scene units on both sides; empty
    // while the opening is on no wall.
    OrientedRect2d bounds() const override;

    float getPosition() const { return m_position; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getVPosition() const { return m_vposition; }
    HomeWall* wall() const { return m_wall; }
    // Set by the wall that takes the opening into its list.
    void setWall(HomeWall* wall) { m_wall = wall; }

    std::vector<RenderMaterial*> getMaterials() const { return m_materials; }
    // The first material whose orginalName is name, or null.
    RenderMaterial* findMaterial(const QString& name) const;
    // The opening owns it from now on.
    void addMaterial(RenderMaterial* material);

    // No clamp.
    void setPosition(float position);
    // Kept between 0 and the rest of the wall beyond position.
    void setWidth(float width);
    // Leaves the wall's list and the pick set, then announces the move away from the wall.
    // Nothing happens for an opening on no wall.
    void detachFromWall();

    // Plan interfaces: position and size along the wall.
    Vector2 position() override;
    // The projection of the point on the wall's centre line, kept inside the wall; true
    // when the point does not lie before position1.
    bool setPosition(const Vector2& point) override;
    // (width, 1): only the width is resized in the plan.
    Vector2 size() override;
    bool setSize(const Vector2& size) override;
    int resizeMode() override { return 0; }
    Vector2 widthAxis() override;

    // Interfaces in the wall's plane: coordinates (along the wall from position1, height).
    Ogre::Plane plane() override;
    Ogre::Vector3 planeXAxis() override;
    Ogre::Vector3 planeOrigin() override;
    Vector2 positionInPlane() override;
    void setPositionInPlane(const Vector2& position) override;
    OrientedRect2d rectInPlane() override;
    void setSizeInPlane(float width, float height) override;

    // Emitted when the opening leaves its wall, with the wall it left.
    Signal<void(WallAttachment*, HomeWall*)> wallChanged;

protected:
    // The rest of the wall beyond the near edge; unlimited on no wall.
    float roomOnWall() const;

    float m_position = 0;
    float m_width = 0;
    float m_height = 0;
    float m_vposition = 0;
    std::vector<RenderMaterial*> m_materials;

private:
    HomeWall* m_wall = nullptr;
};
