// The engine asserts, ending the program, on NaN placements and on boxes that infinite or huge
// values turn into NaN: the guard hands over only what the engine can take.
#include "render/HeadlessEngineFixture.h"

#include "render/scene/EngineGuard.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <limits>
#include <vector>

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

using EngineGuardTest = HeadlessEngineFixture;

// Runs each value through the guarded setters against a node with a known placement: a value taken
// must show on the node, one refused must leave the earlier placement in every component. The
// magnitude limit itself is allowed with either sign; 1.01 times the limit is not.
TEST_F(EngineGuardTest, UnplaceableValuesLeaveTheNodeAsItWas)
{
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    const Ogre::Vector3 position(1, 2, 3), scale(2, 2, 2);
    const Ogre::Quaternion turn(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    const struct {
        Ogre::Vector3 value;
        bool taken;
    } vectors[] = {
        {{kMaxEngineMagnitude, -kMaxEngineMagnitude, 0}, true},
        {{0, 0, -0.0f}, true},
        {{nan, 0, 0}, false},
        {{0, inf, 0}, false},
        {{0, 0, -inf}, false},
        {{kMaxEngineMagnitude * 1.01f, 0, 0}, false},
        {{0, 1e30f, 0}, false},
    };
    for (const auto& v : vectors) {
        // Set afresh for each value, so that a value taken in one round isn't read as the
        // unchanged placement in the next.
        node->setPosition(position);
        node->setScale(scale);
        setNodePosition(node, v.value);
        setNodeScale(node, v.value);
        EXPECT_EQ(node->getPosition(), v.taken ? v.value : position) << v.value;
        EXPECT_EQ(node->getScale(), v.taken ? v.value : scale) << v.value;
    }
    const struct {
        Ogre::Quaternion value;
        bool taken;
    } turns[] = {
        {Ogre::Quaternion(0, 0, 0, 1), true},
        {Ogre::Quaternion(1e19f, 0, 0, 0), true}, // normalises to a turn
        {Ogre::Quaternion(nan, 0, 0, 1), false},
        {Ogre::Quaternion(1, inf, 0, 0), false},
        {Ogre::Quaternion(0, 0, 0, 0), false}, // normalising divides by zero
        {Ogre::Quaternion(3e19f, 3e19f, 0, 0), false}, // its norm overflows
    };
    // The squared norm decides the large cases: 1e19 squared is 1e38 and fits a float, while 3e19
    // squared is 9e38 and doesn't.
    for (const auto& t : turns) {
        node->setOrientation(turn);
        setNodeOrientation(node, t.value);
        // The node holds a unit quaternion, so the expected one is normalised too: (1e19, 0, 0, 0)
        // becomes the identity.
        Ogre::Quaternion expected = t.taken ? t.value : turn;
        expected.normalise();
        EXPECT_TRUE(node->getOrientation().equals(expected, Ogre::Degree(0.01f))) << t.value;
    }
}

// One bad point makes the whole box null, whether it comes before or after the good ones, and so
// does having no points.
TEST_F(EngineGuardTest, BoundsWithAPointNoEngineCanTakeAreNull)
{
    const struct {
        std::vector<Ogre::Vector3> points;
        bool null;
    } cases[] = {
        {{{0, 0, 0}, {1, 2, 3}}, false},
        {{{nan, 0, 0}, {1, 2, 3}}, true}, // merged first, the engine asserts
        {{{0, 0, 0}, {1, inf, 3}}, true},
        {{{0, 0, 0}, {1, 2, -1e30f}}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        // Bounds gather points across merges, so each case needs its own.
        SafeBounds bounds;
        for (const Ogre::Vector3& p : c.points)
            bounds.merge(p);
        EXPECT_EQ(bounds.box().isNull(), c.null) << c.points.size();
        if (!c.null) {
            // The expected box is fixed to the one case that isn't null; another such case would
            // need its own box here.
            EXPECT_EQ(bounds.box(), Ogre::AxisAlignedBox(0, 0, 0, 1, 2, 3));
        }
    }
}

} // namespace
