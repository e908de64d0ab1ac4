/*
 * Turns the measured box of a door model into the scale, offset and turn that make it line its
 * opening, and gives the hinge point, swing and slide of its moving parts. In fitDoor the scale
 * goes on the container and the offset on the model node inside it, so offsets are in unscaled
 * model units. The functions keep no state: each result follows from the door type, the open type
 * and the boxes passed in.
 */
#include "scene3d/building/DoorFit.h"

namespace {

// The frame stands this much wider, higher and deeper than the opening it lines.
constexpr double FrameMargin = 0.05;
// The leaves of a double door hinge this far in front of their boxes' back faces.
constexpr double DoubleLeafHingeInset = 0.087;

bool turnedModel(int openType)
{
    return openType == 2 || openType == 3;
}

// The sizes are divisors in fitDoor, so a null, infinite or flat box is refused here.
bool usable(const Ogre::AxisAlignedBox& box)
{
    if (!box.isFinite())
        return false;
    const Ogre::Vector3 size = box.getSize();
    return size.x > 0 && size.y > 0 && size.z > 0;
}

Ogre::Quaternion halfTurn()
{
    return Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Z);
}

} // namespace

const char* doorModelPath(int doorType)
{
    switch (doorType) {
    case 0: return "/facility3d/door/metascene.xml";
    case 1: return "/facility3d/dbl_open_door/metascene.xml";
    case 2: return "/facility3d/dbl_slide_door/metascene.xml";
    case 3: return "/facility3d/single_slide_door/metascene.xml";
    default: return nullptr;
    }
}

DoorFit fitDoor(const DoorOpening& d, const Ogre::AxisAlignedBox& frame, const Ogre::AxisAlignedBox& panel)
{
    DoorFit fit;
    fit.containerPosition = Ogre::Vector3(d.position, d.wallOffset, d.vposition);
    if (d.doorType >= 0 && d.doorType <= 2 && usable(frame)) {
        const Ogre::Vector3 s = frame.getSize();
        const Ogre::Vector3 c = frame.getCenter();
        const float sx = static_cast<float>((d.width + FrameMargin) / s.x);
        // Half the margin, divided by the scale because the container scales it back. A frame 1.9
        // wide in an opening of 0.9 gives sx = 0.95 / 1.9 = 0.5 and dx = 0.05, so the frame stands
        // 0.025 past the opening on either side.
        const float dx = static_cast<float>(FrameMargin / 2 / sx);
        if (turnedModel(d.openType)) {
            fit.modelOrientation = halfTurn();
            // The half turn negates x and y, so the box's maximum x becomes its low end and the
            // centre's y changes sign. Both branches start the frame at -dx, centre it in y and
            // stand it on z = 0.
            fit.modelPosition = Ogre::Vector3(frame.getMaximum().x - dx, c.y, -frame.getMinimum().z);
        } else {
            fit.modelPosition = Ogre::Vector3(-frame.getMinimum().x - dx, -c.y, -frame.getMinimum().z);
        }
        // The double sliding door keeps its modelled depth; the others stretch to the wall's
        // thickness plus the margin.
        const double sy = d.doorType == 2 ? 1.0 : (d.wallThickness + FrameMargin) / s.y;
        const double sz = (d.height + FrameMargin) / s.z;
        fit.containerScale = Ogre::Vector3(sx, static_cast<float>(sy), static_cast<float>(sz));
        fit.fitted = true;
    } else if (d.doorType == 3 && usable(panel)) {
        const Ogre::Vector3 s = panel.getSize();
        const Ogre::Vector3& lo = panel.getMinimum();
        const Ogre::Vector3& hi = panel.getMaximum();
        const float half = d.wallThickness * 0.5f;
        fit.containerScale = Ogre::Vector3(d.width / s.x, 1.0f, static_cast<float>((d.height + FrameMargin) / s.z));
        // The panel hangs outside the wall, its near side half a thickness from the container's y
        // = 0. With a wall of 0.2 and a panel 0.04 deep, open types 2 and 3 fill y from 0.1 to
        // 0.14, the others from -0.14 to -0.1.
        switch (d.openType) {
        case 0:
            fit.modelOrientation = halfTurn();
            fit.modelPosition = Ogre::Vector3(hi.x, lo.y - half, -lo.z);
            break;
        case 3:
            fit.modelOrientation = halfTurn();
            fit.modelPosition = Ogre::Vector3(hi.x, hi.y + half, -lo.z);
            break;
        case 2:
            fit.modelPosition = Ogre::Vector3(-lo.x, half - lo.y, -lo.z);
            break;
        default:
            fit.modelPosition = Ogre::Vector3(-lo.x, -hi.y - half, -lo.z);
            break;
        }
        fit.fitted = true;
    }
    return fit;
}

Ogre::Vector2 hingeCorner(int openType, int leaf, const Ogre::AxisAlignedBox& b)
{
    const Ogre::Vector3& lo = b.getMinimum();
    const Ogre::Vector3& hi = b.getMaximum();
    if (leaf == 1)
        return Ogre::Vector2(lo.x, static_cast<float>(lo.y + DoubleLeafHingeInset));
    if (leaf == 2)
        return Ogre::Vector2(hi.x, static_cast<float>(lo.y + DoubleLeafHingeInset));
    // These open types hinge the single leaf at the box's high x end, the others at the low end.
    const bool atMaxX = openType == 0 || openType == 3;
    return Ogre::Vector2(atMaxX ? hi.x : lo.x, lo.y);
}

float leafAngle(int openType, int leaf, bool open)
{
    if (!open)
        return 0;
    if (leaf == 1)
        return -90;
    if (leaf == 2)
        return 90;
    return openType == 1 || openType == 2 ? -90 : 90;
}

float slideOffset(int doorType, bool open, const Ogre::AxisAlignedBox& panel)
{
    // Without finite extents there is no width to slide by, so the panel stays put.
    if (!open || !panel.isFinite())
        return 0;
    const float width = panel.getSize().x;
    return doorType == 2 ? width : (doorType == 3 ? -width : 0);
}
