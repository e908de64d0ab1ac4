/*
 * Joins walls by their ends or bodies and checks what the joint does to each of them. The cases
 * cover the mirrored link records, the trimmed faces at a corner, how partners follow a moved
 * wall, and what deleting, undoing and destroying do to a joint. The follow tests set a wall's
 * ends first and then pass the move on by a separate call, since the position setters alone leave
 * the partners where they were. Component 0 is a wall's start, 1 its end and 2 its body.
 */
#include "document/WallTestSupport.h"

#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/MultipleCommand.h"

#include <map>
#include <stdexcept>

namespace {

// A (0,0)-(4,0) and B (4,0)-(4,3), 0.2 thick, joined at the corner (4,0); optionally a
// collinear F (4,0)-(8,0) joined there too.
struct Corner {
    WallSet walls;
    HomeWall* a;
    HomeWall* b;
    HomeWall* f = nullptr;

    // B and F are both linked to A's end and not to each other, so A holds two records at the
    // corner and they hold one each.
    explicit Corner(bool withCollinear = false)
    {
        a = walls.add({0, 0}, {4, 0});
        b = walls.add({4, 0}, {4, 3});
        HomeWall::linkWalls(a, HomeWall::End, b, HomeWall::Start);
        if (withCollinear) {
            f = walls.add({4, 0}, {8, 0});
            HomeWall::linkWalls(a, HomeWall::End, f, HomeWall::Start);
        }
    }
};

TEST(WallJoints, LinkingAddsMirroredRecords)
{
    Corner corner;
    ASSERT_EQ(corner.a->links().size(), 1u);
    const WallLink* ab = corner.a->links()[0];
    EXPECT_EQ(ab->selfComponent(), 1);
    EXPECT_EQ(ab->target(), corner.b);
    EXPECT_EQ(ab->targetComponent(), 0);
    // The mirrored record swaps the components: A's end on B's start is 1 to 0 from A and 0 to 1
    // from B.
    const WallLink* ba = corner.b->links()[0];
    EXPECT_EQ(ba->selfComponent(), 0);
    EXPECT_EQ(ba->target(), corner.a);
    EXPECT_EQ(ba->targetComponent(), 1);
    EXPECT_TRUE(corner.a->hasLinkTo(corner.b));
    EXPECT_FALSE(corner.b->hasLinkTo(corner.b));
}

// The result is a set of bits. The crossing wall gives 1 for A and 2 for B, with its thickness of
// 0.2 in tA or tB to match, and a collinear wall adds 8. The outputs start at -1, so a 0 read back
// from oA or oB was really written.
TEST(WallJoints, EndJointOfAnLCorner)
{
    Corner corner;
    float tA = -1, tB = -1, oA = -1, oB = -1;
    EXPECT_EQ(corner.a->getEndJoint(1, tA, tB, oA, oB), 1);
    EXPECT_FLOAT_EQ(tA, 0.2f);
    EXPECT_FLOAT_EQ(oA, 0);
    EXPECT_EQ(corner.b->getEndJoint(0, tA, tB, oA, oB), 2);
    EXPECT_FLOAT_EQ(tB, 0.2f);
    EXPECT_FLOAT_EQ(oB, 0);

    Corner straight(true);
    EXPECT_EQ(straight.a->getEndJoint(1, tA, tB, oA, oB), 1 | 8);
}

struct TrimCase {
    const char* name;
    bool withCollinear;
    char wall; // 'a' or 'b'
    // In the wall's frame, 0 is the face at y = -0.1, 1 the face at y = 0.1, 2 the start cap and 3
    // the end cap.
    int face;
    Vector2 start, end;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaceTrims : public ::testing::TestWithParam<TrimCase> {};

TEST_P(FaceTrims, SegmentInTheWallFrame)
{
    const TrimCase& c = GetParam();
    Corner corner(c.withCollinear);
    HomeWall* wall = c.wall == 'a' ? corner.a : corner.b;
    Vector2 start, end;
    wall->getFaceSegment(c.face, start, end);
    expectNear(start, c.start);
    expectNear(end, c.end);
}

INSTANTIATE_TEST_SUITE_P(
    LCorner, FaceTrims,
    ::testing::Values(TrimCase{"inner face stops at the far face", false, 'a', 1, {0, 0.1f}, {3.9f, 0.1f}},
                      TrimCase{"outer face runs to the outer face", false, 'a', 0, {0, -0.1f}, {4.1f, -0.1f}},
                      TrimCase{"end cap turns slanted", false, 'a', 3, {4.1f, -0.1f}, {3.9f, 0.1f}},
                      TrimCase{"start cap untouched", false, 'a', 2, {0, -0.1f}, {0, 0.1f}},
                      TrimCase{"other wall's outer face", false, 'b', 0, {-0.1f, -0.1f}, {3, -0.1f}},
                      TrimCase{"other wall's inner face", false, 'b', 1, {0.1f, 0.1f}, {3, 0.1f}},
                      TrimCase{"collinear wall: face meets it at the corner", true, 'a', 0, {0, -0.1f},
                               {4, -0.1f}},
                      TrimCase{"collinear wall: other face still stops", true, 'a', 1, {0, 0.1f}, {3.9f, 0.1f}}));

TEST(WallJoints, FreeWallsAndTJointsNeverTrim)
{
    WallSet walls;
    HomeWall* free = walls.add({0, 0}, {3, 2});
    HomeWall* axis = walls.add({3, 2}, {7, 2});
    HomeWall::linkWalls(free, 1, axis, 0);
    HomeWall* body = walls.add({0, 5}, {6, 5});
    HomeWall* tee = walls.add({3, 5}, {3, 8});
    // The tee rests on the middle of the body, at x = 3 of 6, so neither end of the body is part
    // of the joint.
    HomeWall::linkWalls(tee, 0, body, 2);

    for (HomeWall* wall : {free, axis, body, tee}) {
        const float length = wall->getLength();
        Vector2 start, end;
        wall->getFaceSegment(0, start, end);
        EXPECT_FLOAT_EQ(start.x, 0);
        EXPECT_FLOAT_EQ(end.x, length);
        wall->getFaceSegment(1, start, end);
        EXPECT_FLOAT_EQ(start.x, 0);
        EXPECT_FLOAT_EQ(end.x, length);
    }
}

// The two walls leave on opposite sides, yet the result is 2 and not 1 | 2: with no length, the
// wall has no side to tell them apart by. Its direction is set by hand, since two equal points
// give none.
TEST(WallJoints, ZeroLengthWallCountsEveryCrossWallLeft)
{
    WallSet walls;
    HomeWall* dot = walls.add({4, 0}, {4, 0});
    dot->setDirection(HomeWall::AlongX);
    HomeWall* up = walls.add({4, 0}, {4, 3});
    HomeWall* down = walls.add({4, 0}, {4, -3});
    HomeWall::linkWalls(dot, 0, up, 0);
    HomeWall::linkWalls(dot, 0, down, 0);
    float tA = 0, tB = 0, oA = 0, oB = 0;
    EXPECT_EQ(dot->getEndJoint(0, tA, tB, oA, oB), 2);
}

struct FollowCase {
    const char* name;
    bool fixedLength;
    Vector2 aStart, aEnd;  // A's new ends
    Vector2 bStart, bEnd;  // where B must end up
};

void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.name;
}

class FollowMovedWall : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowMovedWall, JoinedWallFollows)
{
    const FollowCase& c = GetParam();
    FixedLengthSetting setting(c.fixedLength);
    Corner corner;
    corner.a->setPosition1(c.aStart, true);
    corner.a->setPosition2(c.aEnd);
    corner.a->updateLinkedWalls();
    expectNear(corner.b->position1(), c.bStart);
    expectNear(corner.b->position2(), c.bEnd);
}

// A move along B, from y = 0 to 1, either shortens B from 3 to 2 with its far end left at (4,3),
// or keeps the 3 and pushes that end to (4,4). A move across B, from x = 4 to 5, shifts both of
// its ends, so the length stays 3 whatever the setting.
INSTANTIATE_TEST_SUITE_P(
    LCorner, FollowMovedWall,
    ::testing::Values(FollowCase{"moved up, stretching", false, {0, 1}, {4, 1}, {4, 1}, {4, 3}},
                      FollowCase{"moved up, keeping length", true, {0, 1}, {4, 1}, {4, 1}, {4, 4}},
                      FollowCase{"lengthened, carried sideways", false, {0, 0}, {5, 0}, {5, 0}, {5, 3}},
                      FollowCase{"lengthened with length kept", true, {0, 0}, {5, 0}, {5, 0}, {5, 3}}));

TEST(WallJoints, MovingOneEndCarriesTheCrossWallSideways)
{
    Corner corner;
    corner.a->setPosition2({5, 0});
    // The mover is put in the set beforehand, so that the walk through the joints does not come
    // back to it.
    WallVisitSet visited{corner.a};
    corner.a->updateLinkedWallsAt(1, visited, false);
    expectNear(corner.b->position1(), {5, 0});
    expectNear(corner.b->position2(), {5, 3});
}

// With the length rule off, a cross wall would only stretch. A collinear wall has to shift whole,
// or it would leave the mover's line: (4,0)-(8,0) becomes (4,1)-(8,1).
TEST(WallJoints, CollinearWallMovesOntoTheMoversLine)
{
    FixedLengthSetting setting(false);
    Corner corner(true);
    corner.a->setPosition1({0, 1}, true);
    corner.a->setPosition2({4, 1});
    corner.a->updateLinkedWalls();
    expectNear(corner.f->position1(), {4, 1});
    expectNear(corner.f->position2(), {8, 1});
}

TEST(WallJoints, EveryWallOfARingFollowsOnce)
{
    FixedLengthSetting setting(true);
    // Before the walls: their ends still redraw their partners.
    std::map<HomeWall*, int> redraws;
    WallSet walls;
    HomeWall* a = walls.add({0, 0}, {4, 0});
    HomeWall* b = walls.add({4, 0}, {4, 4});
    HomeWall* c = walls.add({4, 4}, {0, 4});
    HomeWall* d = walls.add({0, 4}, {0, 0});
    HomeWall::linkWalls(a, 1, b, 0);
    HomeWall::linkWalls(b, 1, c, 0);
    HomeWall::linkWalls(c, 1, d, 0);
    HomeWall::linkWalls(d, 1, a, 0);
    for (HomeWall* wall : {a, b, c, d})
        wall->geometryChanged.connect([&redraws, wall](HomeEntityBase*) { ++redraws[wall]; });

    a->setPosition1({0, 1}, true);
    a->setPosition2({4, 1});
    // Cleared so that only the propagation is counted. Each wall passes the shift of 1 on to the
    // next, b to c to d, and d ends at (0,1), where a already starts, so the ring closes without
    // touching a.
    redraws.clear();
    a->updateLinkedWalls();

    EXPECT_EQ(redraws[a], 0);
    EXPECT_EQ(redraws[b], 1);
    EXPECT_EQ(redraws[c], 1);
    EXPECT_EQ(redraws[d], 1);
    expectNear(b->position2(), {4, 5});
    expectNear(c->position1(), {4, 5});
    expectNear(c->position2(), {0, 5});
    expectNear(d->position1(), {0, 5});
    expectNear(d->position2(), {0, 1});
}

struct TJointCase {
    const char* name;
    Vector2 bodyStart, bodyEnd; // the wall whose body is touched, after its move
    Vector2 restStart, restEnd; // the wall resting on it, before
    Vector2 expectStart, expectEnd;
};

void PrintTo(const TJointCase& c, std::ostream* os)
{
    *os << c.name;
}

class TJointFollow : public ::testing::TestWithParam<TJointCase> {};

TEST_P(TJointFollow, RestingEndFollowsTheBody)
{
    const TJointCase& c = GetParam();
    WallSet walls;
    HomeWall* body = walls.add({0, 0}, {6, 0});
    HomeWall* rest = walls.add(c.restStart, c.restEnd);
    HomeWall::linkWalls(rest, 0, body, 2);
    // Only the last case tilts the body, from (0,0) to (6,6), so it alone needs the body freed
    // from its axis.
    if (c.bodyStart.y != c.bodyEnd.y)
        body->setDirection(HomeWall::Free);
    body->setPosition1(c.bodyStart, true);
    body->setPosition2(c.bodyEnd);
    body->updateLinkedWalls();
    expectNear(rest->position1(), c.expectStart);
    expectNear(rest->position2(), c.expectEnd);
}

// A cross wall keeps its own axis: on the body y = x the end goes from (3,0) to (3,3), not to the
// nearest point (1.5,1.5). A free wall takes the nearest point instead: from (2,0) it goes to
// (2,1), where following its own slope would give (3,1). The foot is taken on the body's endless
// line, so an end at x = 7 stays there although the body stops at 6.
INSTANTIATE_TEST_SUITE_P(
    Body, TJointFollow,
    ::testing::Values(TJointCase{"cross wall keeps its x", {0, 1}, {6, 1}, {3, 0}, {3, 3}, {3, 1}, {3, 3}},
                      TJointCase{"free wall slides to the foot", {0, 1}, {6, 1}, {2, 0}, {4, 2}, {2, 1}, {4, 2}},
                      TJointCase{"free wall beyond the body's end", {0, 1}, {6, 1}, {7, 0}, {9, 2}, {7, 1}, {9, 2}},
                      TJointCase{"cross wall onto a free body", {0, 0}, {6, 6}, {3, 0}, {3, -3}, {3, 3}, {3, -3}}));

// The reverse of the resting end following its body: here the resting end moves 0.5 along its own
// wall, and the body beneath shifts whole to stay under it.
TEST(WallJoints, WallUnderARestingEndIsCarriedWithIt)
{
    WallSet walls;
    HomeWall* body = walls.add({0, 0}, {6, 0});
    HomeWall* rest = walls.add({3, 0}, {3, 3});
    HomeWall::linkWalls(rest, 0, body, 2);
    rest->setPosition1({3, 0.5f}, true);
    WallVisitSet visited{rest};
    rest->updateLinkedWallsAt(0, visited, false);
    expectNear(body->position1(), {0, 0.5f});
    expectNear(body->position2(), {6, 0.5f});
}

TEST(WallJoints, ThicknessChangeRedrawsJoinedWalls)
{
    int redraws = 0; // outlives the walls, whose ends redraw their partners
    Corner corner;
    corner.b->geometryChanged.connect([&](HomeEntityBase*) { ++redraws; });
    // B's faces are trimmed by A's thickness, so B's outline changes although its ends stay put.
    corner.a->setThickness(0.3f);
    EXPECT_EQ(redraws, 1);
    expectNear(corner.b->position1(), {4, 0});
}

// A change without a field (a load of everything) may have changed the thickness too.
TEST(WallJoints, ChangeWithoutAFieldRedrawsJoinedWalls)
{
    int redraws = 0;
    Corner corner;
    corner.b->geometryChanged.connect([&](HomeEntityBase*) { ++redraws; });
    corner.a->fieldChanged.emit(nullptr, corner.a);
    EXPECT_EQ(redraws, 1);
}

TEST(WallJoints, SnapIgnoresTheFixedLengthSetting)
{
    FixedLengthSetting setting(true);
    Corner corner;
    corner.a->setPosition1({0, 1}, true);
    corner.a->setPosition2({4, 1});
    corner.a->snapLinkedWall(corner.b);
    expectNear(corner.b->position1(), {4, 1});
    // The far end stays at y = 3, so B shrinks from 3 to 2; with the length rule applied it would
    // be at y = 4.
    expectNear(corner.b->position2(), {4, 3});
    EXPECT_TRUE(RenderSetting::instance()->fixedWallLengthInProcessLink());
}

// The snap switches the length rule off for its own propagation only: the user's setting reads
// the same to everyone while it runs, and stays the same when the snap is cut short.
TEST(WallJoints, SnapNeverChangesTheFixedLengthSetting)
{
    FixedLengthSetting setting(true);
    std::vector<bool> seen; // outlive the walls, whose ends redraw their partners
    bool fail = false;
    Corner corner;
    corner.b->geometryChanged.connect([&](HomeEntityBase*) {
        seen.push_back(RenderSetting::instance()->fixedWallLengthInProcessLink());
        if (fail)
            throw std::runtime_error("listener failed");
    });
    corner.a->setPosition1({0, 1}, true);
    corner.a->setPosition2({4, 1});
    corner.a->snapLinkedWall(corner.b);
    // Without this, a snap that never reached the listener would pass the next check with two
    // empty vectors.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen, std::vector<bool>(seen.size(), true));

    // A moved again, so that B moves too and its listener runs.
    fail = true;
    // The listener already throws here, so these setters must not redraw B themselves: an
    // exception from them would escape the EXPECT_THROW below.
    corner.a->setPosition1({0, 2}, true);
    corner.a->setPosition2({4, 2});
    EXPECT_THROW(corner.a->snapLinkedWall(corner.b), std::runtime_error);
    // Switched off before the walls go, since their teardown redraws B once more and the listener
    // would throw during it.
    fail = false;
    EXPECT_TRUE(RenderSetting::instance()->fixedWallLengthInProcessLink());
}

TEST(WallJoints, DeletingAndRestoringAWallTakesAndGivesBackThePartnersHalves)
{
    int redraws = 0; // outlives the walls, whose ends redraw their partners
    Corner corner;
    corner.b->geometryChanged.connect([&](HomeEntityBase*) { ++redraws; });

    corner.a->setAlive(false);
    EXPECT_EQ(linksTo(corner.b, corner.a), 0);
    // The deleted wall keeps its own half. It is what tells setAlive(true) which partner to give a
    // record back to.
    EXPECT_EQ(linksTo(corner.a, corner.b), 1);
    EXPECT_EQ(redraws, 1);

    corner.a->setAlive(true);
    EXPECT_EQ(linksTo(corner.b, corner.a), 1);
    EXPECT_EQ(redraws, 2);
}

// Walls deleted together come back in either order (a step of several deletions undoes them
// in the order they were made).
TEST(WallJoints, UndoingTwoDeletionsRestoresTheJointOnce)
{
    // Deleting A takes B's record, so B is deleted with none of its own, and the joint has to come
    // back from the half A kept. Whichever wall returns first, each side must end with one record,
    // neither missing nor doubled.
    for (const bool reverse : {true, false}) {
        SCOPED_TRACE(reverse ? "in reverse" : "in the order they went");
        Corner corner;
        corner.a->setAlive(false);
        corner.b->setAlive(false);
        HomeWall* first = reverse ? corner.b : corner.a;
        first->setAlive(true);
        (first == corner.a ? corner.b : corner.a)->setAlive(true);
        EXPECT_EQ(linksTo(corner.a, corner.b), 1);
        EXPECT_EQ(linksTo(corner.b, corner.a), 1);
    }
}

// Deleted together and brought back by undo, or deleted again by redo, each wall of a joint is
// redrawn once, however many walls the joint holds: the views reshape a wall for each redraw.
TEST(WallJoints, UndoAndRedoOfADeletionRedrawEachWallOnce)
{
    for (const int fanned : {4, int(HomeWall::kMostWallsAtJoint)}) {
        SCOPED_TRACE(fanned);
        WallSet walls;
        ICommandManager commands;
        std::vector<HomeWall*> fan{walls.add({0, 0}, {1, 0})};
        for (int i = 1; i < fanned; ++i) {
            fan.push_back(walls.add({0, 0}, {0, float(i)}));
            HomeWall::linkWalls(fan.back(), HomeWall::Start, fan.front(), HomeWall::Start);
        }
        // As the editor deletes a selection.
        auto* deletion = new MultipleCommand;
        commands.push(deletion);
        for (HomeWall* wall : fan) {
            // The command is made while its wall is still alive, and the walls are deleted in the
            // order the commands are added, the shared wall first.
            deletion->add(new CreateEntityCommand(wall, true));
            wall->setAlive(false);
        }
        std::map<HomeEntityBase*, int> redraws;
        for (HomeWall* wall : fan)
            wall->geometryChanged.connect([&redraws](HomeEntityBase* entity) { ++redraws[entity]; });
        // Undone, every wall's joint comes back; redone, the first wall deleted is left with
        // no wall at its joint to redraw it.
        for (const auto& [step, redrawn] : {std::pair(&ICommandManager::undo, fan.size()),
                                            std::pair(&ICommandManager::redo, fan.size() - 1)}) {
            SCOPED_TRACE(step == &ICommandManager::undo ? "undo" : "redo");
            redraws.clear();
            (commands.*step)();
            // The map holds only walls that were redrawn, so its size counts distinct walls: for a
            // fan of four, 4 on undo and 3 on redo.
            EXPECT_EQ(redraws.size(), redrawn);
            for (const auto& [wall, count] : redraws)
                EXPECT_EQ(count, 1);
        }
        // After the redo, one more undo must rebuild the joint without doubled records: in a fan
        // of four, the first wall has 3 and the others 1 each.
        commands.undo();
        for (HomeWall* wall : fan)
            EXPECT_EQ(wall->links().size(), wall == fan.front() ? std::size_t(fanned - 1) : 1u);
    }
}

TEST(WallJoints, DestroyingAWallDropsThePartnersRecords)
{
    int redraws = 0; // outlives the walls, whose ends redraw their partners
    Corner corner;
    corner.b->geometryChanged.connect([&](HomeEntityBase*) { ++redraws; });
    corner.a->destroy();
    EXPECT_TRUE(corner.b->links().empty());
    EXPECT_EQ(redraws, 1);
    // The partner no longer listens to the gone wall, nor the other way round.
    corner.b->setPosition2({4, 5});
    corner.b->updateLinkedWalls();
}

// B no longer has a record to A, which was taken when A was deleted, so B's end must reach A by
// another way than B's own links. A half left in A would point at a destroyed wall when A is
// restored.
TEST(WallJoints, DestroyingADeletedWallsPartnerDropsItsOwnHalf)
{
    Corner corner;
    corner.a->setAlive(false);
    corner.b->destroy();
    EXPECT_TRUE(corner.a->links().empty());
    corner.a->setAlive(true);
    EXPECT_TRUE(corner.a->links().empty());
}

} // namespace
