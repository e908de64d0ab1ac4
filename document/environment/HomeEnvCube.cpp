/*
 * Turns edits of a reflection cube into signals and keeps its capture point tied to the box. The
 * point is stored as an offset from the position, so a change of position alone carries it along,
 * while setPositionAndScale recomputes the offset to hold it still. Geometry changes reach
 * envCubeChanged through onGeometryChanged, and the end of a drag emits editFinished.
 */
#include "document/environment/HomeEnvCube.h"

#include "document/environment/EnvCubeSignals.h"
#include "foundation/UniqueNames.h"
#include "foundation/geometry/DesignRange.h"
#include "foundation/geometry/VectorClamp.h"

HomeEnvCube::HomeEnvCube()
{
    setLayerId(100);
    m_guid = QString::fromStdString(newUuidString());
    setVisible(false, true);
    markGeometryField("position");
    markGeometryField("boxScale");
    markGeometryField("viewOffset");
    geometryChanged.connect(this, &HomeEnvCube::onGeometryChanged, 0.5f);
}

void HomeEnvCube::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addVector3Field("position", &HomeEnvCube::m_position, kMaxDesignMagnitude);
    d.addStringField("name", &HomeEnvCube::m_name);
    d.addStringField("guid", &HomeEnvCube::m_guid);
    d.addVector3Field("boxScale", &HomeEnvCube::m_boxScale, kMaxDesignMagnitude);
    d.addVector3Field("viewOffset", &HomeEnvCube::m_viewOffset, kMaxDesignMagnitude);
}

void* HomeEnvCube::queryInterface(int id)
{
    // The caller gets a bare void*, so each case casts to the exact interface first; the address
    // can differ between the bases. The move tool is given the capture point, not the cube.
    switch (id) {
    case Movable3DEntityId:
        return static_cast<IMovable3DEntity*>(&viewPositionMove);
    case Resizable3DEntityId:
        return static_cast<IResizable3DEntity*>(this);
    default:
        return nullptr;
    }
}

void HomeEnvCube::onGeometryChanged(HomeEntityBase*)
{
    envCubeChanged().emit(m_guid);
}

void HomeEnvCube::setPosition3d(const Ogre::Vector3& position)
{
    setVector3Field("position", position, false);
}

void HomeEnvCube::moveFinished()
{
    editFinished.emit();
}

void HomeEnvCube::resizeFinished()
{
    editFinished.emit();
}

Ogre::AxisAlignedBox HomeEnvCube::localBox()
{
    return Ogre::AxisAlignedBox(Ogre::Vector3(-0.5f), Ogre::Vector3(0.5f));
}

void HomeEnvCube::setPositionAndScale(const Ogre::Vector3& position, const Ogre::Vector3& scale)
{
    // The world point must be taken before the position changes. For example, on one axis with
    // position 0 and offset 1, a move to 3 with size 2 gives 1 - 3 = -2, clamped to -1, so the
    // point ends at 2.
    const Ogre::Vector3 capture = m_position + m_viewOffset;
    const Ogre::Vector3 offset = clampMax(clampMin(capture - position, -scale / 2), scale / 2);
    setPosition3d(position);
    setScale3d(scale);
    setVector3Field("viewOffset", offset, false);
}

void HomeEnvCube::notifyCubeMapUpdated()
{
    envCubeUpdated().emit(m_guid);
}

void HomeEnvCube::ViewPositionMove::setPosition3d(const Ogre::Vector3& point)
{
    const Ogre::Vector3 offset = point - m_cube->m_position;
    const Ogre::Vector3 half = m_cube->m_boxScale / 2;
    // With a size of 3 an offset of 1.4 passes and 1.5 is refused. The negated test also refuses
    // NaN, which fails both comparisons.
    for (int axis = 0; axis < 3; ++axis)
        if (!(offset[axis] > -half[axis] && offset[axis] < half[axis]))
            return;
    m_cube->setVector3Field("viewOffset", offset, false);
}

Ogre::Vector3 HomeEnvCube::ViewPositionMove::position3d()
{
    return m_cube->m_position + m_cube->m_viewOffset;
}

void HomeEnvCube::ViewPositionMove::moveFinished()
{
    m_cube->editFinished.emit();
}
