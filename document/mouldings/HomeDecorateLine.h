#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"

#include <OgreVector.h>

class BezierCurveLine2d;
class RenderMaterial;

// A moulding: a straight run of a profile curve along one face of a wall's or a ceiling
// element's 3D box (its carrier). Its rectangle in the face plane starts at localPos,
// runs `length` along the face's x axis and covers `height` along its y axis, upwards from
// localPos (relyEdge 0) or downwards (relyEdge 1). It follows the carrier's geometry, owns
// its profile ("decorate_line" material included) and is shown in 3D only.
//
// Once its carrier is gone (destroyed, or deleted when the design was saved) the moulding
// hides itself in 3D and its face-frame queries answer the ground plane at the origin.
class HomeDecorateLine : public HomeEntityBase, public FacePlaneEntity<IResizableInPlaneEntity> {
public:
    // Takes ownership of the profile, if any.
    explicit HomeDecorateLine(BezierCurveLine2d* profile = nullptr);
    ~HomeDecorateLine() override;

    REFLECTED_CLASS(HomeDecorateLine, 23)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields, then "shape" with the profile and "material" with the material.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // A missing or foreign profile gives an empty one, a missing material a new
    // "decorate_line" one.
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 0; }
    // Re-targets the carrier; a carrier that is not found, or has no box, is dropped and
    // hides the moulding.
    void resolveReferences(const SaveIdMap& saveIds) override;

    Vector2 positionInPlane() override { return {m_localPos.x, m_localPos.y}; }
    // Keeps the distance from the face; through the field setter.
    void setPositionInPlane(const Vector2& position) override;
    OrientedRect2d rectInPlane() override;
    // Length, then height, each through the field setter.
    void setSizeInPlane(float width, float height) override;

    // No signal.
    void setAttachEntity(HomeEntityBase* entity, int face);
    // Emits geometryChanged only.
    void setLocalPos(const Ogre::Vector3& localPos);
    // No signal.
    void setLength(float length) { m_length = length; }
    void setHeight(float height) { m_height = height; }
    float getHeight() const { return m_height; }
    // The profile's vertical extent in metres (profile units are hundredths of a metre); 0
    // for a profile without segments.
    float getProfileHeight();

    HomeEntityBase* attachEntity() const { return m_attachEntity.get(); }
    int attachFace() const { return m_attachFace; }
    int relyEdge() const { return m_relyEdge; }
    float length() const { return m_length; }
    const Ogre::Vector3& localPos() const { return m_localPos; }
    float rotate() const { return m_rotate; }
    bool castShadow() const { return m_castShadow; }
    float headAngle0() const { return m_headAngle0; }
    float headAngle1() const { return m_headAngle1; }
    BezierCurveLine2d* profile() const { return m_profile; }
    RenderMaterial* material() const { return m_material; }
    // Takes ownership, destroying the material held before.
    void setMaterial(RenderMaterial* material);

private:
    // The frame of the carrier's box face; none when there is no carrier with a box.
    std::optional<FaceFrame> faceFrame() const override;
    void setProfile(BezierCurveLine2d* profile);
    void onProfileChanged() { m_profileDirty = true; }
    void onCarrierMoved(HomeEntityBase*) { geometryChanged.emit(this); }
    void onCarrierDestroyed(DestroySender*) { setVisible(false, true); }

    int m_attachFace = -1;
    int m_relyEdge = 0;
    float m_length = 1.0f;
    Ogre::Vector3 m_localPos{Ogre::Vector3::ZERO};
    EntityRef m_attachEntity;
    float m_height = 1.0f;
    float m_rotate = 0;
    bool m_castShadow = false;
    float m_headAngle0 = 0;
    float m_headAngle1 = 0;

    BezierCurveLine2d* m_profile = nullptr;
    RenderMaterial* m_material = nullptr;
    float m_profileHeight = 0;
    bool m_profileDirty = true;
};
