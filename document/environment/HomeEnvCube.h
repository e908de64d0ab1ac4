#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"

#include <OgreVector.h>
#include <QString>

// A reflection cube: a box in the room from whose capture point the 3D side renders a cube
// map that reflective materials mirror (they name the cube by its guid). New cubes start in
// layer 100 and hidden in 3D.
class HomeEnvCube : public HomeEntityBase, public IResizable3DEntity {
public:
    // Presents the cube's capture point to the 3D move tool.
    class ViewPositionMove : public IMovable3DEntity {
    public:
        explicit ViewPositionMove(HomeEnvCube* cube) : m_cube(cube) {}
        // Moves the capture point to a world point strictly inside the box; other points
        // are refused silently.
        void setPosition3d(const Ogre::Vector3& point) override;
        Ogre::Vector3 position3d() override;
        void moveFinished() override;

    private:
        HomeEnvCube* m_cube;
    };

    HomeEnvCube();

    REFLECTED_CLASS(HomeEnvCube, 27)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 0; }
    void* queryInterface(int id) override;

    void setPosition3d(const Ogre::Vector3& position) override;
    Ogre::Vector3 position3d() override { return m_position; }
    void moveFinished() override;
    void setOrientation(const Ogre::Quaternion&) override {}
    Ogre::Quaternion orientation() override { return Ogre::Quaternion::IDENTITY; }
    Ogre::AxisAlignedBox localBox() override;
    Ogre::Vector3 scale3d() override { return m_boxScale; }
    // Stores the box size without notification.
    void setScale3d(const Ogre::Vector3& scale) override { m_boxScale = scale; }
    // Keeps the capture point where it is in the world while it stays inside the new box,
    // else moves it to the nearest point of the box.
    void setPositionAndScale(const Ogre::Vector3& position, const Ogre::Vector3& scale) override;
    void resizeFinished() override;

    QString guid() const { return m_guid; }
    QString name() const { return m_name; }
    Ogre::Vector3 viewOffset() const { return m_viewOffset; }
    // Announces a fresh capture of this cube's map (envCubeUpdated with the guid). The
    // capture side calls it through render/captures/HomeEnvCubeEngine.h, which also lets its
    // texture go.
    void notifyCubeMapUpdated();

    // A 3D drag of the cube, its capture point or its size has ended.
    Signal<void()> editFinished;
    ViewPositionMove viewPositionMove{this};

private:
    void onGeometryChanged(HomeEntityBase*);

    Ogre::Vector3 m_position{Ogre::Vector3::ZERO};
    QString m_name;
    QString m_guid;
    Ogre::Vector3 m_boxScale{3.0f, 3.0f, 3.0f};
    Ogre::Vector3 m_viewOffset{Ogre::Vector3::ZERO};
};
