// A joint's outlines and redraws grow with the square of the walls it joins: a design file
// holding a joint of more walls than a joint may join is refused as holding too much, and the
// editor joins no more walls to a full joint.
#include "document/DocumentFixture.h"
#include "document/WallTestSupport.h"
#include "document/ZipTestSupport.h"

#include "document/home/DesignFile.h"
#include "foundation/Files.h"

#include <QByteArray>
#include <functional>

namespace {

constexpr int kMost = int(HomeWall::kMostWallsAtJoint);

QByteArray record(int self, int target, int targetId)
{
    return "<WallLink selfComponent=\"" + QByteArray::number(self) + "\" targetComponent=\"" +
           QByteArray::number(target) + "\" targetId=\"" + QByteArray::number(targetId) + "\"/>";
}

QByteArray wall(int saveId, const QByteArray& records)
{
    return "<HomeWall saveId=\"" + QByteArray::number(saveId) + "\" position1=\"0,0\" position2=\"" +
           QByteArray::number(saveId) + ",1\" direction=\"2\">" + records + "</HomeWall>";
}

// Walls 2 to n each start at wall 1's start, their records written on their side only (as
// another program may write them), or on both.
QByteArray fan(int walls, bool mirrored)
{
    QByteArray first;
    QByteArray rest;
    for (int id = 2; id <= walls; ++id) {
        rest += wall(id, record(0, 0, 1));
        if (mirrored)
            first += record(0, 0, id);
    }
    return wall(1, first) + rest;
}

// Each wall's start joined to the start of the wall before it: one joint through them all.
QByteArray chain(int walls)
{
    QByteArray text;
    for (int id = 1; id <= walls; ++id)
        text += wall(id, (id > 1 ? record(0, 0, id - 1) : QByteArray()) + (id < walls ? record(0, 0, id + 1) : QByteArray()));
    return text;
}

// Walls 2 to n rest on wall 1's body; a wall's end at it meets the others there.
QByteArray onOneBody(int walls)
{
    QByteArray text = wall(1, {});
    for (int id = 2; id <= walls; ++id)
        text += wall(id, record(1, 2, 1));
    return text;
}

class WallJointLimitTest : public DocumentFixture {
protected:
    DesignFile::Refusal refusalOf(const QByteArray& entities)
    {
        const QByteArray text = "<HomeDocument><entities>" + entities + "</entities></HomeDocument>";
        EXPECT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("joints.homx")));
        return DesignFile(path("joints.homx")).refusal();
    }
};

TEST_F(WallJointLimitTest, AFileJoiningMoreWallsAtOneJointIsRefused)
{
    const struct {
        const char* name;
        std::function<QByteArray(int walls)> entities;
    } joints[] = {
        {"a fan written on one side", [](int walls) { return fan(walls, false); }},
        {"a fan written on both sides", [](int walls) { return fan(walls, true); }},
        {"a chain of joints", chain},
        {"walls resting on one body", onOneBody},
    };
    for (const auto& joint : joints) {
        SCOPED_TRACE(joint.name);
        EXPECT_EQ(refusalOf(joint.entities(kMost)), DesignFile::Refusal::None);
        EXPECT_EQ(refusalOf(joint.entities(kMost + 1)), DesignFile::Refusal::HoldsTooMuch);
    }
}

// The joints are counted as the loader makes them: records it drops join nothing, and a
// save id names the last wall that has it.
TEST_F(WallJointLimitTest, RecordsTheLoaderDropsJoinNothing)
{
    const QByteArray full = fan(kMost, false);
    const struct {
        const char* name;
        QByteArray extra;
        DesignFile::Refusal refusal;
    } cases[] = {
        {"one more wall", wall(kMost + 1, record(0, 0, 1)), DesignFile::Refusal::HoldsTooMuch},
        {"a record to the wall itself", wall(kMost + 1, record(0, 0, kMost + 1)), DesignFile::Refusal::None},
        {"a record to no wall", wall(kMost + 1, record(0, 0, 9999)), DesignFile::Refusal::None},
        {"a component out of range", wall(kMost + 1, record(3, 0, 1)), DesignFile::Refusal::None},
        {"both ends of one wall at the joint", wall(kMost + 1, record(0, 0, 1) + record(1, 0, 1)),
         DesignFile::Refusal::HoldsTooMuch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(full + c.extra), c.refusal);
    }
    // The first wall of id 1 joins one more wall to itself, but the records to id 1 name the
    // last wall that has it.
    const QByteArray idTakenAgain = wall(1, record(0, 0, kMost + 1)) + full.mid(wall(1, {}).size()) +
                                    wall(kMost + 1, {}) + wall(1, {});
    EXPECT_EQ(refusalOf(idTakenAgain), DesignFile::Refusal::None);
    // A wall whose two ends are at the joint counts once.
    EXPECT_EQ(refusalOf(fan(kMost - 1, false) + wall(kMost, record(0, 0, 1) + record(1, 0, 1))),
              DesignFile::Refusal::None);
}

TEST(WallJointLimit, AFullJointTakesNoMoreWalls)
{
    WallSet walls;
    HomeWall* first = walls.add({0, 0}, {1, 1});
    std::vector<HomeWall*> fanned{first};
    for (int i = 1; i < kMost; ++i) {
        HomeWall* next = walls.add({0, 0}, {float(i), 2});
        ASSERT_TRUE(HomeWall::canLink(next, HomeWall::Start, fanned.back(), HomeWall::Start)) << i;
        HomeWall::linkWalls(next, HomeWall::Start, fanned.back(), HomeWall::Start);
        fanned.push_back(next);
    }
    HomeWall* extra = walls.add({0, 0}, {-1, 2});
    EXPECT_FALSE(HomeWall::canLink(extra, HomeWall::Start, first, HomeWall::Start));
    EXPECT_FALSE(HomeWall::canLink(extra, HomeWall::Start, fanned.back(), HomeWall::Start));
    // Its other end, and walls already at the joint, may still be joined.
    EXPECT_TRUE(HomeWall::canLink(extra, HomeWall::End, first, HomeWall::End));
    EXPECT_TRUE(HomeWall::canLink(first, HomeWall::Start, fanned.back(), HomeWall::Start));
}

} // namespace
