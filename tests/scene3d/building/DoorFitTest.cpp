/*
 * Checks the arithmetic that places and scales a door model into its opening, using plain boxes in
 * place of loaded models. fitDoor returns a container transform and a model transform, which
 * placed() chains to see where model corners land in the wall. The other functions give the hinge,
 * the swing angle and the sliding distance of a leaf from its box. Hinged doors are sized by their
 * frame box and the single sliding door by its panel box, so the tests pass whichever box applies
 * and leave the other null.
 */
#include "scene3d/building/DoorFit.h"

#include <gtest/gtest.h>

namespace {

void expectVector(const Ogre::Vector3& actual, const Ogre::Vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A frame box 0.98 wide, 0.12 deep and 2.11 high around x = 0, as the single door's model.
const Ogre::AxisAlignedBox Frame(-0.49f, -0.06f, 0.0f, 0.49f, 0.06f, 2.11f);

// The opening runs from x = 1.5 to 2.3 and is 2.0 high, in a wall 0.24 thick whose centre line
// lies at y = 0.05. Tests change single fields from here.
DoorOpening singleDoor(int openType)
{
    DoorOpening d;
    d.doorType = 0;
    d.openType = openType;
    d.position = 1.5f;
    d.width = 0.8f;
    d.height = 2.0f;
    d.wallThickness = 0.24f;
    d.wallOffset = 0.05f;
    return d;
}

// Where a point of the model ends up in the wall's frame.
Ogre::Vector3 placed(const DoorFit& fit, const Ogre::Vector3& modelPoint)
{
    // The order matters: the model is turned and moved first, and the container's scale then acts
    // along the wall's axes, not the model's.
    const Ogre::Vector3 inContainer = fit.modelOrientation * modelPoint + fit.modelPosition;
    return fit.containerPosition + fit.containerScale * inContainer;
}

TEST(DoorFitTest, A080DoorInA024WallGetsAFrameJustProudOfTheOpening)
{
    for (int openType : {0, 1, 2, 3}) {
        const DoorFit fit = fitDoor(singleDoor(openType), Frame, Ogre::AxisAlignedBox());
        ASSERT_TRUE(fit.fitted);
        expectVector(fit.containerPosition, {1.5f, 0.05f, 0}, "on the wall's centre line at the sill");
        // Each dimension is 0.05 over the opening: 0.8 + 0.05 wide, 0.24 + 0.05 deep and 2.0 +
        // 0.05 high. Along x the scale is therefore 0.85 / 0.98, about 0.867.
        expectVector(fit.containerScale * Frame.getSize(), {0.85f, 0.29f, 2.05f}, "frame size");
        const Ogre::Vector3 a = placed(fit, Frame.getMinimum());
        const Ogre::Vector3 b = placed(fit, Frame.getMaximum());
        SCOPED_TRACE(openType);
        // Open types 2 and 3 turn the model, which swaps its corners, hence min and max. The frame
        // overlaps the opening by 0.025 on each side, from 1.475 to 2.325.
        EXPECT_NEAR(std::min(a.x, b.x), 1.5f - 0.025f, 1e-4f);
        EXPECT_NEAR(std::max(a.x, b.x), 1.5f + 0.825f, 1e-4f);
        EXPECT_NEAR((a.y + b.y) / 2, 0.05f, 1e-4f);
        EXPECT_NEAR(std::min(a.z, b.z), 0, 1e-4f);
    }
}

TEST(DoorFitTest, OpenTypesChooseTheHingeTheTurnAndTheFacing)
{
    const Ogre::AxisAlignedBox leaf(-0.43f, -0.02f, 0, 0.43f, 0.02f, 2.05f);
    // One row per open type. Types 2 and 3 mirror the hinge side and angle of 0 and 1 and also
    // turn the model, so the leaf swings to the other side of the wall.
    struct Row
    {
        int openType;
        Ogre::Vector2 hinge;
        float angle;
        bool turned;
    };
    const Row rows[] = {
        {0, {0.43f, -0.02f}, 90, false},
        {1, {-0.43f, -0.02f}, -90, false},
        {2, {-0.43f, -0.02f}, -90, true},
        {3, {0.43f, -0.02f}, 90, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.openType);
        // The middle argument selects the leaf: 0 for a single door's, 1 and 2 for the two of a
        // double door.
        EXPECT_EQ(hingeCorner(r.openType, 0, leaf), r.hinge);
        EXPECT_EQ(leafAngle(r.openType, 0, true), r.angle);
        EXPECT_EQ(leafAngle(r.openType, 0, false), 0);
        const DoorFit fit = fitDoor(singleDoor(r.openType), Frame, Ogre::AxisAlignedBox());
        EXPECT_EQ(fit.modelOrientation != Ogre::Quaternion::IDENTITY, r.turned);
    }
    // The double door's leaves turn apart whatever the open type.
    for (int openType : {0, 2}) {
        EXPECT_EQ(leafAngle(openType, 1, true), -90);
        EXPECT_EQ(leafAngle(openType, 2, true), 90);
    }
    // Leaf 1 hinges at y = 0.067, outside the leaf's own box, which ends at y = 0.02.
    EXPECT_NEAR(hingeCorner(0, 1, leaf).y, -0.02f + 0.087f, 1e-6f);
    EXPECT_EQ(hingeCorner(0, 2, leaf).x, 0.43f);
}

TEST(DoorFitTest, SlidingPanelsMoveByTheirWidthWhenOpen)
{
    const Ogre::AxisAlignedBox panel(-0.45f, -0.02f, 0, 0.45f, 0.02f, 2.05f);
    // The distance is the panel's full width, 0.45 + 0.45 = 0.9, and the first argument decides
    // the direction.
    EXPECT_NEAR(slideOffset(2, true, panel), 0.9f, 1e-6f);
    EXPECT_NEAR(slideOffset(3, true, panel), -0.9f, 1e-6f);
    EXPECT_EQ(slideOffset(3, false, panel), 0);
}

TEST(DoorFitTest, ASingleSlidingDoorRunsAlongTheFaceItOpensTo)
{
    const Ogre::AxisAlignedBox panel(-0.45f, -0.02f, 0, 0.45f, 0.02f, 2.05f);
    DoorOpening d = singleDoor(1);
    d.doorType = 3;
    // With the wall centred on y = 0 its faces lie at -0.12 and 0.12, half of the 0.24 thickness.
    d.wallOffset = 0;
    for (int openType : {0, 1, 2, 3}) {
        d.openType = openType;
        // The frame box is null and the fit still succeeds, because this door type is measured by
        // its panel. The x scale is 0.8 / 0.9, without the margin a hinged frame gets.
        const DoorFit fit = fitDoor(d, Ogre::AxisAlignedBox(), panel);
        ASSERT_TRUE(fit.fitted);
        const Ogre::Vector3 a = placed(fit, panel.getMinimum());
        const Ogre::Vector3 b = placed(fit, panel.getMaximum());
        SCOPED_TRACE(openType);
        EXPECT_NEAR(std::min(a.x, b.x), 1.5f, 1e-4f) << "the panel spans exactly the opening";
        EXPECT_NEAR(std::max(a.x, b.x), 2.3f, 1e-4f);
        // Types 0 and 1 keep the panel wholly below y = -0.12 and the others wholly above 0.12, so
        // it never cuts into the wall.
        if (openType < 2)
            EXPECT_NEAR(std::max(a.y, b.y), -0.12f, 1e-4f) << "outside face 0";
        else
            EXPECT_NEAR(std::min(a.y, b.y), 0.12f, 1e-4f) << "outside face 1";
    }
}

// A model without its frame, or a door type without a model, must not be scaled by a
// division by zero: the door is placed and left unfitted.
TEST(DoorFitTest, MissingPartsOrUnknownTypesPlaceButDoNotFit)
{
    const DoorFit noFrame = fitDoor(singleDoor(0), Ogre::AxisAlignedBox(), Ogre::AxisAlignedBox());
    EXPECT_FALSE(noFrame.fitted);
    EXPECT_EQ(noFrame.containerScale, Ogre::Vector3::UNIT_SCALE);
    DoorOpening unknown = singleDoor(0);
    // Both boxes are valid here, so the door type alone causes the refusal.
    unknown.doorType = 7;
    EXPECT_FALSE(fitDoor(unknown, Frame, Frame).fitted);
    EXPECT_EQ(doorModelPath(7), nullptr);
    EXPECT_EQ(doorModelPath(-1), nullptr);
    EXPECT_STREQ(doorModelPath(3), "/facility3d/single_slide_door/metascene.xml");
}

} // namespace
