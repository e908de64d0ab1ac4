#include "document/WallTestSupport.h"

#include "document/walls/WallModifyCommand.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Ends = std::pair<Vector2, Vector2>;

// A 6 x 6 grid of 3 m rooms whose walls are joined at every node, as a drawn plan of rooms
// is; the wall along X from node (3, 3) to (4, 3) has its second end moved along it.
struct JoinedGrid {
    static constexpr int kSide = 6;
    WallSet walls;
    std::vector<HomeWall*> all;
    HomeWall* mover = nullptr;

    JoinedGrid()
    {
        std::map<std::pair<int, int>, std::vector<std::pair<HomeWall*, int>>> nodes;
        const auto add = [&](int c1, int r1, int c2, int r2) {
            HomeWall* wall = walls.add({c1 * 3.0f, r1 * 3.0f}, {c2 * 3.0f, r2 * 3.0f});
            nodes[{c1, r1}].emplace_back(wall, HomeWall::Start);
            nodes[{c2, r2}].emplace_back(wall, HomeWall::End);
            all.push_back(wall);
            return wall;
        };
        for (int r = 0; r <= kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                HomeWall* wall = add(c, r, c + 1, r);
                if (r == 3 && c == 3)
                    mover = wall;
            }
        }
        for (int c = 0; c <= kSide; ++c) {
            for (int r = 0; r < kSide; ++r)
                add(c, r, c, r + 1);
        }
        for (const auto& [node, ends] : nodes) {
            for (std::size_t i = 0; i < ends.size(); ++i) {
                for (std::size_t j = i + 1; j < ends.size(); ++j)
                    HomeWall::linkWalls(ends[i].first, ends[i].second, ends[j].first, ends[j].second);
            }
        }
    }

    std::map<HomeWall*, Ends> ends() const
    {
        std::map<HomeWall*, Ends> out;
        for (HomeWall* wall : all)
            out[wall] = {wall->position1(), wall->position2()};
        return out;
    }

    // What dragging the end does at each step.
    void moveEnd(float by)
    {
        mover->setPosition2(mover->position2() + Vector2(by, 0));
        WallVisitSet visited{mover};
        mover->updateLinkedWallsAt(HomeWall::End, visited, false);
    }
};

struct ReachCase {
    const char* name;
    bool fixedLength;
    std::size_t moved; // walls moved besides the mover
};

void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridEndMove : public ::testing::TestWithParam<ReachCase> {};

// The plan and the 3D view redraw every wall signalled: signalling walls that stay where they
// are costs as much as moving them, and in a joined grid that was half the plan.
TEST_P(GridEndMove, SignalsExactlyTheWallsThatMove)
{
    const ReachCase& c = GetParam();
    FixedLengthSetting setting(c.fixedLength);
    std::set<HomeWall*> signalled; // outlives the walls, whose ends redraw their partners
    JoinedGrid grid;
    const std::map<HomeWall*, Ends> before = grid.ends();
    for (HomeWall* wall : grid.all) {
        if (wall != grid.mover)
            wall->geometryChanged.connect([&signalled, wall](HomeEntityBase*) { signalled.insert(wall); });
    }

    grid.moveEnd(0.4f);

    std::set<HomeWall*> moved;
    for (const auto& [wall, ends] : grid.ends()) {
        if (wall != grid.mover && ends != before.at(wall))
            moved.insert(wall);
    }
    EXPECT_EQ(moved.size(), c.moved);
    EXPECT_EQ(signalled, moved);
}

// Undo sets the mover back and lets the joined walls follow it: the walls that then stop
// early must already stand where they stood.
TEST_P(GridEndMove, UndoPutsEveryWallBack)
{
    FixedLengthSetting setting(GetParam().fixedLength);
    JoinedGrid grid;
    const std::map<HomeWall*, Ends> before = grid.ends();
    WallModifyCommand command(grid.mover, WallModifyCommand::SecondEnd);
    grid.moveEnd(0.4f);
    grid.moveEnd(0.4f);
    const std::map<HomeWall*, Ends> moved = grid.ends();

    command.undo();
    EXPECT_EQ(grid.ends(), before);
    command.redo();
    EXPECT_EQ(grid.ends(), moved);
}

// Stretching: the grid line through the moved end (6 walls) shifts, and the walls along X
// that end on it (14 less the mover) stretch or shrink. Lengths kept: the walls beside the
// line move whole, and with them the rest of the plan.
INSTANTIATE_TEST_SUITE_P(Joints, GridEndMove,
                         ::testing::Values(ReachCase{"stretching", false, 6 + 13},
                                           ReachCase{"keeping lengths", true, 2 * 6 * 7 - 1}));

} // namespace
