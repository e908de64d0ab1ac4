/*
 * Checks the six faces of a rotated, shifted box against geometry worked out independently in the
 * test, then the per-axis vector clamps. The helpers supply one awkwardly placed box, a mapping
 * from its local space to the world, and a table of outward normals indexed by face number. The
 * face tests walk that table, so its order states the numbering the box code must keep.
 */
#include "foundation/geometry/Box3d.h"
#include "foundation/geometry/VectorClamp.h"

#include <gtest/gtest.h>

namespace {

// The sides are 4, 3 and 2.9 long and the middle is off the local origin, so swapped axes, a
// flipped sign or a forgotten position all change the results.
Box3d turnedBox()
{
    Box3d box;
    box.min = {-1, -2, 0};
    box.max = {3, 1, 2.9f};
    // The right factor acts first: a tilt of 10 degrees about X, then a turn of 30 about Z.
    box.orientation = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z)
        * Ogre::Quaternion(Ogre::Degree(10), Ogre::Vector3::UNIT_X);
    box.position = {5, -4, 1};
    return box;
}

Ogre::Vector3 world(const Box3d& box, const Ogre::Vector3& local)
{
    return box.position + box.orientation * local;
}

// Indexed by face: 0 is +X, 1 is -X, 2 is +Y, 3 is -Y, 4 is +Z, 5 is -Z.
const Ogre::Vector3 kOutward[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                   Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                   Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};

} // namespace

TEST(Box3d, FaceFramesSpanTheirFacesWithOutwardNormals)
{
    const Box3d box = turnedBox();
    const Ogre::Vector3 center = world(box, (box.min + box.max) * 0.5f);
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        Ogre::Vector3 origin;
        const Ogre::Quaternion frame = box.faceFrame(face, origin);
        const Ogre::Vector2 size = box.faceSize(face);
        EXPECT_TRUE((frame * Ogre::Vector3::UNIT_Z).positionEquals(box.orientation * kOutward[face], 1e-5f));
        // The four corners of the frame's rectangle are corners of the box on that face.
        const Ogre::Vector3 ax = frame * Ogre::Vector3::UNIT_X * size.x;
        const Ogre::Vector3 ay = frame * Ogre::Vector3::UNIT_Y * size.y;
        for (const Ogre::Vector3& corner : {origin, origin + ax, origin + ay, origin + ax + ay}) {
            const Ogre::Vector3 local = box.orientation.Inverse() * (corner - box.position);
            for (int axis = 0; axis < 3; ++axis) {
                const bool atMin = std::abs(local[axis] - box.min[axis]) < 1e-4f;
                const bool atMax = std::abs(local[axis] - box.max[axis]) < 1e-4f;
                EXPECT_TRUE(atMin || atMax) << "axis " << axis;
            }
            // The axis check alone would also accept corners of the opposite face; the sign
            // against the outward normal tells the two apart.
            EXPECT_GT((corner - center).dotProduct(box.orientation * kOutward[face]), 0);
        }
        const Ogre::Vector3 faceCenter = origin + (ax + ay) * 0.5f;
        const Ogre::Vector3 local = box.toFaceLocal(face, faceCenter);
        EXPECT_TRUE(local.positionEquals({size.x / 2, size.y / 2, 0}, 1e-4f));
    }
}

TEST(Box3d, FaceFrameOfTheFrontFaceOfAnAxisBox)
{
    Box3d box;
    box.min = {0, 0, 0};
    box.max = {4, 0.2f, 2.9f};
    Ogre::Vector3 origin;
    // Face 3 looks along -Y. With X along world X and Y along world Z, X cross Y gives that
    // outward direction.
    const Ogre::Quaternion frame = box.faceFrame(3, origin);
    EXPECT_EQ(origin, Ogre::Vector3(0, 0, 0));
    EXPECT_TRUE((frame * Ogre::Vector3::UNIT_X).positionEquals(Ogre::Vector3::UNIT_X, 1e-6f));
    EXPECT_TRUE((frame * Ogre::Vector3::UNIT_Y).positionEquals(Ogre::Vector3::UNIT_Z, 1e-6f));
    EXPECT_EQ(box.faceSize(3), Ogre::Vector2(4, 2.9f));
    // Face numbers end at 5, and one beyond gives a zero size.
    EXPECT_EQ(box.faceSize(7), Ogre::Vector2(0, 0));
}

TEST(Box3d, PickFaceFindsTheFaceARayEnters)
{
    const Box3d box = turnedBox();
    const Ogre::Vector3 center = world(box, (box.min + box.max) * 0.5f);
    for (int face = 0; face < 6; ++face) {
        // From outside, straight at the box's centre through the middle of the face.
        const Ogre::Vector3 normal = box.orientation * kOutward[face];
        EXPECT_EQ(box.pickFace(center + normal * 20, -normal), face);
        // Same face also from a point past it: the ray's line is what counts.
        EXPECT_EQ(box.pickFace(center - normal * 20, -normal), face);
    }
    EXPECT_EQ(box.pickFace(center + Ogre::Vector3(0, 0, 50), Ogre::Vector3(1, 0, 0)), -1);
}

TEST(VectorClamp, ClampsEachAxis)
{
    const Ogre::Vector3 v(-3, 0.5f, 7);
    EXPECT_EQ(clampMin(v, Ogre::Vector3(-1, -1, -1)), Ogre::Vector3(-1, 0.5f, 7));
    EXPECT_EQ(clampMax(v, Ogre::Vector3(1, 1, 1)), Ogre::Vector3(-3, 0.5f, 1));
}
