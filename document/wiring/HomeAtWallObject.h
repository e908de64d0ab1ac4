#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

class HomeWall;

// An item hung on a long face (0 or 1) of a wall at a position on that face (metres along
// the face from its start end, metres above the floor). Its world position and orientation
// follow from the wall's face geometry; an item on no wall keeps its own. Items take no
// part in plan picking.
class HomeAtWallObject : public HomeEntityBase, public FacePlaneEntity<IMovableInPlaneEntity> {
public:
    HomeAtWallObject();

    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // Re-targets the wall, then refreshes the stored world values of an attached item.
    void resolveReferences(const SaveIdMap& saveIds) override;

    // The wall the item hangs on; null when none or when it has ended.
    HomeWall* getAttachWall() const;
    int getAttachWallFace() const { return m_attachWallFace; }
    // Hangs the item on the face and stores the world values that follow from it.
    void attachToWall(HomeWall* wall, int face, const Vector2& positionAtWall);
    // Takes the item off its wall and places it in the world.
    void setFreeTransform(const Ogre::Vector3& position, const Ogre::Quaternion& rotation);

    Vector2 getPositionAtWall() const;
    // The point `distance` metres out of the face (along the orientation's local +y).
    Ogre::Vector3 getWorldPosition(float distance) const;
    Ogre::Quaternion getWorldRotation() const;
    const Ogre::Vector3& storedWorldPosition() const { return m_worldPosition; }
    const Ogre::Quaternion& storedWorldRotate() const { return m_worldRotate; }

    // The in-plane frame is the face of the wall's 3D box (the ground plane on no wall).
    Vector2 positionInPlane() override { return m_positionAtWall; }
    // Changes only positionAtWall; the stored world values wait for the next attaching.
    void setPositionInPlane(const Vector2& position) override;

protected:
    // The size rectangle of a concrete item: the local box around getPositionAtWall.
    OrientedRect2d sizeRect(float halfWidth, float halfHeight) const;
    // Re-targets the wall reference only, keeping the stored world values.
    void resolveWall(const SaveIdMap& saveIds);

private:
    // The item moves with its wall, so whatever follows the item hears of it.
    void onAttachedWallGeometry(HomeEntityBase*);
    // The frame of the wall box face the item hangs on; none when on no wall.
    std::optional<FaceFrame> faceFrame() const override;

    EntityRef m_attachWall;
    int m_attachWallFace = 0;
    Vector2 m_positionAtWall;
    Ogre::Vector3 m_worldPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_worldRotate = Ogre::Quaternion::IDENTITY;
};
