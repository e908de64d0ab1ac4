/*
 * Exercises Bezier profile curves, from their segments and sampled polylines to XML, and the undo
 * command that swaps their point lists. A curve holds raw point pointers, listens to its points
 * and emits changed when the list or a point changes. The command holds a second list, either
 * copies or the curve's own points, and exchanges it with the curve's list on undo and redo.
 * Whichever list the command holds when deleted is destroyed with it, so the tests watch points
 * through weak references.
 */
#include "document/DocumentTestSupport.h"
#include "document/WallTestSupport.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierDataCommand.h"
#include "document/mouldings/HomeDecorateLine.h"

#include "foundation/Files.h"
#include "foundation/WeakRef.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Handles are offsets from the position, not absolute points. handle0 faces the previous point and
// handle1 the next; left at zero, they give straight segments.
BezierCurvePoint2d* point(float x, float y, const Vector2& handle0 = {0, 0}, const Vector2& handle1 = {0, 0})
{
    auto* p = new BezierCurvePoint2d(x, y);
    p->handle0 = handle0;
    p->handle1 = handle1;
    return p;
}

BezierCurveLine2d* curveOf(const std::vector<BezierCurvePoint2d*>& points)
{
    auto* curve = new BezierCurveLine2d;
    curve->setPoints(points);
    return curve;
}

// The tolerance controls how much the curve may turn before a vertex is kept, so a larger value
// gives fewer vertices.
std::vector<Vector2> polylineOf(const BezierCurveLine2d& curve, float tolerance)
{
    std::vector<BezierSegment> segments;
    curve.toSegments(segments);
    return BezierCurveLine2d::segmentsToPolyline(tolerance, segments);
}

// The size is checked first because the loop indexes actual by the length of expected. A failed
// ASSERT leaves this helper only; the calling test goes on.
void expectPolyline(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectNear(actual[i], expected[i], 1e-4f);
}

struct ChangeCounter {
    int count = 0;
    void onChanged() { ++count; }
};

std::vector<Vector2> positionsOf(const std::vector<BezierCurvePoint2d*>& points)
{
    std::vector<Vector2> out;
    for (const BezierCurvePoint2d* p : points)
        out.push_back(p->position);
    return out;
}

} // namespace

TEST(BezierCurveTest, SegmentsRunBetweenNeighboursThroughTheirHandles)
{
    BezierCurveLine2d* curve = curveOf({point(0, 0, {0, 0}, {1, 2}), point(10, 0, {-3, 1}, {0, 0}), point(10, 10)});
    std::vector<BezierSegment> segments;
    curve->toSegments(segments);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].p0, Vector2(0, 0));
    EXPECT_EQ(segments[0].p1, Vector2(1, 2));
    // Control points are position plus handle: p1 is (0,0) + (1,2), and p2 is the end point (10,0)
    // + (-3,1) = (7,1). Three points give two segments, and a single point gives none.
    EXPECT_EQ(segments[0].p2, Vector2(7, 1));
    EXPECT_EQ(segments[0].p3, Vector2(10, 0));
    EXPECT_EQ(segments[1].p0, Vector2(10, 0));
    curve->destroy();

    BezierCurveLine2d* single = curveOf({point(1, 1)});
    segments.clear();
    single->toSegments(segments);
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(BezierCurveLine2d::segmentsToPolyline(10, segments).empty());
    single->destroy();
}

TEST(BezierCurveTest, SamplingKeepsVerticesOnlyWhereTheCurveTurns)
{
    // With zero handles the curve never turns, so no sampled point between the two ends is kept.
    BezierCurveLine2d* straight = curveOf({point(0, 0), point(10, 0)});
    expectPolyline(polylineOf(*straight, 3), {{0, 0}, {10, 0}});
    straight->destroy();

    BezierCurveLine2d* corner = curveOf({point(0, 0), point(10, 0), point(10, 10)});
    // The vertex shared by the two segments appears once, so the result has three points and not
    // four.
    expectPolyline(polylineOf(*corner, 10), {{0, 0}, {10, 0}, {10, 10}});
    corner->destroy();

    // A quarter circle keeps more vertices at a fine tolerance than at a coarse one.
    BezierCurveLine2d* round = curveOf({point(0, 0, {0, 0}, {5.5f, 0}), point(10, 10, {0, -5.5f}, {0, 0})});
    // Handles of 5.5 on a radius of 10 are close to the usual factor 0.552 for a cubic quarter
    // circle. Even at the coarse tolerance at least one vertex must remain between the ends.
    const std::vector<Vector2> fine = polylineOf(*round, 2);
    const std::vector<Vector2> coarse = polylineOf(*round, 30);
    EXPECT_GT(fine.size(), coarse.size());
    EXPECT_GE(coarse.size(), 3u);
    expectNear(fine.front(), {0, 0});
    expectNear(fine.back(), {10, 10});
    round->destroy();
}

TEST(BezierCurveTest, SmoothRunsEndAtCornerPoints)
{
    struct Case {
        const char* name;
        Vector2 handle0, handle1;
        bool corner;
    } cases[] = {
        {"opposite handles", {-1, 0}, {1, 0}, false},
        {"45 degrees apart", {-1, 0}, {1, 1}, true},
        {"zero handles", {0, 0}, {0, 0}, true}, // 0 + 180 against 0
        {"4 degrees off", {-1, 0}, {1, 0.07f}, false},
        // 179 + 180 = 359 against 1: almost opposite, but the difference is not wrapped.
        {"across the seam", {-0.99985f, 0.017452f}, {0.99985f, 0.017452f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierCurveLine2d* curve = curveOf({point(0, 0), point(5, 0, c.handle0, c.handle1), point(10, 0)});
        std::vector<BezierSegment> run;
        // Collects segments from the given point up to the next corner or the end, and returns the
        // index of the point where it stopped. With a corner in the middle the first call returns
        // 1, and passing that back in yields the last segment and index 2.
        const int next = curve->toSmoothSegments(run, 0);
        if (c.corner) {
            EXPECT_EQ(next, 1);
            EXPECT_EQ(run.size(), 1u);
            // Emptied so that the size checked next counts the second run alone.
            run.clear();
            EXPECT_EQ(curve->toSmoothSegments(run, next), 2);
            EXPECT_EQ(run.size(), 1u);
        } else {
            EXPECT_EQ(next, 2);
            EXPECT_EQ(run.size(), 2u);
        }
        curve->destroy();
    }
    BezierCurveLine2d empty;
    std::vector<BezierSegment> none;
    // An empty curve has no point to stop at, which is reported as -1.
    EXPECT_EQ(empty.toSmoothSegments(none, 0), -1);
    EXPECT_TRUE(none.empty());
}

TEST(BezierCurveTest, SetPointsEmitsChangedOnceEvenForTheSameList)
{
    BezierCurveLine2d* curve = curveOf({point(0, 0), point(1, 0)});
    ChangeCounter counter;
    curve->changed.connect(&counter, &ChangeCounter::onChanged);
    // A copy of the list, so setPoints is not handed the curve's own vector while replacing it.
    const std::vector<BezierCurvePoint2d*> same = curve->points();

    curve->setPoints(same);
    EXPECT_EQ(counter.count, 1);

    // The old points are not destroyed by a replacement: they stay usable by whoever took them.
    std::vector<BezierCurvePoint2d*> old = curve->points();
    curve->setPoints({point(2, 2)});
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(old[1]->position, Vector2(1, 0));
    for (BezierCurvePoint2d* p : old)
        p->destroy();
    EXPECT_EQ(curve->points().size(), 1u);
    curve->destroy();
}

TEST(BezierCurveTest, SavedAndLoadedCurveHasTheSamePointsToTwelveDecimals)
{
    // One third is not exact as a float and prints as 0.333333343267. Twelve decimals are enough
    // here for the loaded values to compare equal, not just close.
    BezierCurveLine2d* curve =
        curveOf({point(0.125f, -3.5f, {0, 0}, {1.0f / 3, 2}), point(10, 0.1f, {-3, 1}, {0, 0}), point(10, 10)});
    rapidxml::xml_document<> out;
    const std::string text = printElement(curve->saveXml(out));
    // rfind with position 0 tests only whether the text starts with this string.
    EXPECT_EQ(text.rfind("<BezierCurveLine2d><points><BezierCurvePoint2d position=\"0.125000000000,-3.500000000000\" "
                         "handle0=\"0.000000000000,0.000000000000\" handle1=\"0.333333343267,2.000000000000\"/>",
                         0),
              0u)
        << text;

    auto* loaded = loadedFromText<BezierCurveLine2d>(text);
    ASSERT_EQ(loaded->points().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->points()[i]->position, curve->points()[i]->position);
        EXPECT_EQ(loaded->points()[i]->handle0, curve->points()[i]->handle0);
        EXPECT_EQ(loaded->points()[i]->handle1, curve->points()[i]->handle1);
    }
    // Loading again appends.
    std::string buffer = text; // parsed in place
    rapidxml::xml_document<> again;
    loaded->loadXml(parseElement(again, buffer));
    EXPECT_EQ(loaded->points().size(), 6u);
    loaded->destroy();
    curve->destroy();
}

TEST(BezierCurveTest, ElementsOfOtherClassesAmongThePointsAreSkipped)
{
    auto* curve = loadedFromText<BezierCurveLine2d>(
        "<BezierCurveLine2d><points><BezierCurvePoint2d position=\"1,2\"/><HomeWall/>"
        "<NoSuchClass/>text<BezierCurveLine2d/><BezierCurvePoint2d position=\"3,4\"/></points>"
        "<BezierCurvePoint2d position=\"9,9\"/></BezierCurveLine2d>");
    // Points are taken from inside the points element only, so (9,9) beside it is ignored. Within
    // it, stray text, an unknown class and known classes of another kind are skipped, and the
    // order of the rest is kept.
    EXPECT_EQ(positionsOf(curve->points()), (std::vector<Vector2>{{1, 2}, {3, 4}}));
    curve->destroy();
}

// The profile files the moulding tool offers load as curves with a height.
TEST(BezierCurveTest, TheShippedProfileFilesLoad)
{
    struct Case {
        const char* file;
        float height;
    } cases[] = {
        {"/data/bezier_data.xml", 0.04f},
        {"/data/decorate_bezier_data.xml", 0.10f},
        {"/data/footer_line_bezier_data.xml", 0.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file's root element decides which class is created, so the cast checks that it
        // really is a curve.
        EntityBase* loaded = EntityBase::createFromXmlFile(appFilePathLocal8(c.file));
        auto* curve = dynamic_cast<BezierCurveLine2d*>(loaded);
        ASSERT_NE(curve, nullptr);
        EXPECT_GE(curve->points().size(), 3u);
        auto* moulding = new HomeDecorateLine(curve);
        EXPECT_NEAR(moulding->getProfileHeight(), c.height, 1e-5f);
        moulding->destroy();
    }
}

class BezierDataCommandTest : public ::testing::Test {
protected:
    // The weak reference turns null when a test destroys the curve itself, which keeps this from
    // destroying it twice.
    void TearDown() override
    {
        if (curve)
            curve->destroy();
    }

    void makeCurve()
    {
        curve = curveOf({point(0, 0), point(1, 0), point(1, 1)});
        // Connected after the first points are set, so counting starts at 0 for each test.
        curve->changed.connect(&counter, &ChangeCounter::onChanged);
        original = curve->points();
    }

    WeakRef<BezierCurveLine2d> curve;
    std::vector<BezierCurvePoint2d*> original;
    ChangeCounter counter;
};

TEST_F(BezierDataCommandTest, UndoingADeepCopyHandsTheCopiesToTheCurve)
{
    makeCurve();
    auto* command = new BezierDataCommand(curve.get(), true);
    ASSERT_EQ(command->points().size(), 3u);
    EXPECT_NE(command->points()[0], original[0]);
    EXPECT_EQ(positionsOf(command->points()), positionsOf(original));
    // Only the curve's own point moves to (5,5); the copy stays at (1,1), which is what undo
    // brings back at the end.
    original[2]->position = Vector2(5, 5); // the editor works on the curve's own points

    const std::vector<BezierCurvePoint2d*> copies = command->points();
    // Undo exchanges the two lists: the curve gets the copies and the command keeps the originals,
    // with one changed signal. Redo exchanges them back.
    command->undo();
    EXPECT_EQ(curve->points(), copies);
    EXPECT_EQ(command->points(), original);
    EXPECT_EQ(counter.count, 1);
    command->redo();
    EXPECT_EQ(curve->points(), original);
    // Leaves the command undone, so that it holds the originals when it is deleted.
    command->undo();

    // Deleting the command destroys what the curve had before the undo, not what it holds.
    std::vector<WeakRef<BezierCurvePoint2d>> watched(original.begin(), original.end());
    delete command;
    for (const auto& p : watched)
        EXPECT_FALSE(p);
    EXPECT_EQ(curve->points(), copies);
    EXPECT_EQ(positionsOf(curve->points()), (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}}));
}

TEST_F(BezierDataCommandTest, ACommandNeverUndoneDestroysItsCopiesOnly)
{
    makeCurve();
    auto* command = new BezierDataCommand(curve.get(), true);
    // Without an undo the command still holds the copies, so these are what its deletion destroys.
    std::vector<WeakRef<BezierCurvePoint2d>> copies(command->points().begin(), command->points().end());
    delete command;
    for (const auto& p : copies)
        EXPECT_FALSE(p);
    EXPECT_EQ(curve->points(), original);
    EXPECT_EQ(counter.count, 0);
}

// The copies start without listeners: an edit of a copy tells nobody, and a copy outlives
// the curve of its source without calling into it. Once the curve takes the copies back,
// it listens to them.
TEST_F(BezierDataCommandTest, CopiesCarryNoListenersOfTheirSources)
{
    makeCurve();
    auto* command = new BezierDataCommand(curve.get(), true);
    // Setting the field announces a change of the point, but no curve is connected to the copy
    // yet.
    command->points()[0]->setVector2Field("position", Vector2(7, 7));
    EXPECT_EQ(counter.count, 0);

    command->undo();
    // One signal for the exchanged list; the edit of a point that now belongs to the curve adds
    // the second.
    EXPECT_EQ(counter.count, 1);
    curve->points()[0]->setVector2Field("position", Vector2(8, 8));
    EXPECT_EQ(counter.count, 2);
    // Puts the copies back into the command, so they are outside the curve when it is destroyed.
    command->redo();

    curve->destroy();
    EXPECT_FALSE(curve);
    command->undo(); // the curve is gone: nothing happens
    command->points()[1]->setVector2Field("position", Vector2(9, 9));
    delete command;
}

TEST_F(BezierDataCommandTest, APlainCommandTakesTheCurvesPointsAndGivesThemBack)
{
    makeCurve();
    // A plain command holds the very same point objects as the curve, so an edit has to come as a
    // new list; moving the existing points would change the stored state too.
    auto* command = new BezierDataCommand(curve.get(), false);
    EXPECT_EQ(command->points(), original);
    const std::vector<BezierCurvePoint2d*> edited{point(0, 0), point(2, 2)};
    curve->setPoints(edited);

    command->undo();
    EXPECT_EQ(curve->points(), original);
    EXPECT_EQ(command->points(), edited);
    std::vector<WeakRef<BezierCurvePoint2d>> watched(edited.begin(), edited.end());
    // After the undo the command holds the edited points, so deleting it destroys those and leaves
    // the originals with the curve.
    delete command;
    for (const auto& p : watched)
        EXPECT_FALSE(p);
    EXPECT_EQ(curve->points(), original);
}
