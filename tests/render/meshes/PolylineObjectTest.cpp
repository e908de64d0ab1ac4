/*
 * Applies each edit both to a PolylineObject and to a plain vector of points, then checks the line
 * against the vector. The vector is the model: expectDraws derives from it the number of segments,
 * the number of runs and the ends of each segment. Edits are placed relative to K, the segments
 * one run holds, because a point shared by two runs is where an edit has to reach both. Further
 * tests build a line from nothing and take it apart again, and check that runs created late look
 * like the earlier ones.
 */
#include "render/HeadlessEngineFixture.h"

#include "render/materials/EntityColour.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/PolylineObject.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <functional>

namespace {

using PolylineObjectTest = HeadlessEngineFixture;
constexpr size_t K = PolylineObject::RunSegments;

// The x of each point is its index, so no two points are equal and a segment joined to a wrong
// neighbour is noticed.
std::vector<Ogre::Vector3> zigzag(size_t count)
{
    std::vector<Ogre::Vector3> points;
    for (size_t i = 0; i < count; ++i)
        points.emplace_back(float(i), float(i % 7), 0.0f);
    return points;
}

// Every segment joins the two points it should, each run draws all of its segments, and the
// runs, as few as can hold the segments, are all the parent holds.
void expectDraws(const PolylineObject& line, const std::vector<Ogre::Vector3>& points, Ogre::SceneNode* parent)
{
    // With no points, size() - 1 would wrap round to a huge unsigned number; a single point draws
    // nothing either.
    const size_t segments = points.size() < 2 ? 0 : points.size() - 1;
    ASSERT_EQ(line.segmentCount(), segments);
    // The division rounds up: K + 1 segments need 2K / K = 2 runs, and no segments need none. A
    // wrong count must stop the check here, since a run too many could make segments - r * K wrap
    // in the loop below.
    ASSERT_EQ(line.runs().size(), (segments + K - 1) / K);
    EXPECT_EQ(parent->numChildren(), line.runs().size());
    for (size_t r = 0; r < line.runs().size(); ++r) {
        EXPECT_EQ(line.runs()[r]->sceneNode()->getParentSceneNode(), parent);
        // Each segment takes two indices. For K + 1 segments the first run draws 2K indices and
        // the second draws 2.
        EXPECT_EQ(line.runs()[r]->indexCount(), 2 * std::min(K, segments - r * K)) << "run " << r;
    }
    for (size_t s = 0; s < segments; ++s) {
        const auto ends = line.segmentEnds(s);
        // Reports the first wrong segment and stops, as one slip in shifting the points would
        // otherwise fail for every segment after it.
        if (ends.first != points[s] || ends.second != points[s + 1]) {
            ADD_FAILURE() << "segment " << s << " joins " << ends.first << " and " << ends.second;
            return;
        }
    }
}

} // namespace

// Edits at the ends, in the middle of a run and where two runs meet.
TEST_F(PolylineObjectTest, EveryEditKeepsEachSegmentBetweenItsTwoPoints)
{
    using Edit = std::function<void(PolylineObject&, std::vector<Ogre::Vector3>&)>;
    // An index past the end appends, which the model copies with std::min. The new point has x =
    // -1, which no zigzag point has, so it can't be mistaken for a neighbour.
    auto insert = [](size_t at) -> Edit {
        return [at](PolylineObject& line, std::vector<Ogre::Vector3>& points) {
            const Ogre::Vector3 p(-1.0f, float(at), 5.0f);
            line.insertPoint(at, p);
            points.insert(points.begin() + std::ptrdiff_t(std::min(at, points.size())), p);
        };
    };
    // Removing past the end changes nothing, so the model skips the erase, which would be
    // undefined there.
    auto remove = [](size_t at) -> Edit {
        return [at](PolylineObject& line, std::vector<Ogre::Vector3>& points) {
            line.removePoint(at);
            if (at < points.size())
                points.erase(points.begin() + std::ptrdiff_t(at));
        };
    };
    // Point K ends segment K - 1 in the first run and starts segment K in the second, so moving it
    // has to change both runs. Past the end, the move is ignored.
    auto move = [](size_t at) -> Edit {
        return [at](PolylineObject& line, std::vector<Ogre::Vector3>& points) {
            const Ogre::Vector3 p(2.0f, -3.0f, float(at));
            line.setPoint(at, p);
            if (at < points.size())
                points[at] = p;
        };
    };
    // Makes 2K + 9 segments: two full runs and nine segments more, so edits near the front have to
    // carry across two joints.
    const size_t n = 2 * K + 10;
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"insert first", insert(0)},
        {"insert inside a run", insert(100)},
        {"insert at the joint", insert(K)},
        {"insert after the joint", insert(K + 1)},
        {"append", insert(n)},
        {"insert past the end", insert(n + 50)},
        {"remove first", remove(0)},
        {"remove at the joint", remove(K)},
        {"remove last", remove(n - 1)},
        {"remove the last of a full run", remove(2 * K + 1)},
        {"remove past the end", remove(n + 3)},
        {"move first", move(0)},
        {"move at the joint", move(K)},
        {"move at the second joint", move(2 * K)},
        {"move last", move(n - 1)},
        {"move past the end", move(n + 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh parent for each case lets expectDraws compare its child count with the runs of
        // this line alone.
        Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode();
        {
            std::vector<Ogre::Vector3> points = zigzag(n);
            PolylineObject line(parent);
            line.setPoints(points);
            c.edit(line, points);
            expectDraws(line, points, parent);
        }
        // The line went out of scope with the block above, so its destructor has already run while
        // the parent still exists.
        EXPECT_EQ(parent->numChildren(), 0u) << "the runs go with the line";
        scene->destroySceneNode(parent);
    }
}

TEST_F(PolylineObjectTest, GrowsFromNothingPointByPointAndShrinksBack)
{
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode();
    PolylineObject line(parent);
    std::vector<Ogre::Vector3> points;
    expectDraws(line, points, parent);
    // K + 2 points make K + 1 segments, just enough to start a second run.
    for (const Ogre::Vector3& p : zigzag(K + 2)) {
        line.insertPoint(points.size(), p);
        points.push_back(p);
    }
    expectDraws(line, points, parent);
    // Taking the last point each time empties the second run, then the first; the final check
    // expects no runs and no children.
    while (!points.empty()) {
        line.removePoint(points.size() - 1);
        points.pop_back();
    }
    expectDraws(line, points, parent);
}

TEST_F(PolylineObjectTest, RunsMadeLaterTakeTheLinesColourAndVisibility)
{
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode();
    PolylineObject line(parent);
    line.setPoints(zigzag(10));
    line.setVisible(false);
    line.setColour(Ogre::ColourValue::Green);
    // Inserting at the front pushes the old points along, so K + 9 segments result and the second
    // run is made after the colour and visibility were set.
    for (const Ogre::Vector3& p : zigzag(K))
        line.insertPoint(0, p);
    ASSERT_EQ(line.runs().size(), 2u);
    for (const auto& run : line.runs()) {
        EXPECT_FALSE(run->entity()->isVisible());
        EXPECT_EQ(run->entity()->getSubEntity(0)->getCustomParameter(EntityColourParameter),
                  Ogre::Vector4(0, 1, 0, 1));
    }
}
