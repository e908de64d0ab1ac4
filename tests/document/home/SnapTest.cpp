#include "document/DocumentFixture.h"
#include "document/RoomTestSupport.h"

#include "document/contents/HomePillar.h"

namespace {

// A wall along y whose body spans x in [0.9, 1.1] and y in [0, 4].
HomeWall* verticalWall(float x = 1.0f)
{
    return makeWall({x, 0}, {x, 4}, HomeWall::AlongY, 0.2f);
}

// A wall along x whose body spans y in [y - 0.1, y + 0.1] and x in [0, 4].
HomeWall* horizontalWall(float y)
{
    return makeWall({0, y}, {4, y}, HomeWall::AlongX, 0.2f);
}

struct Snap {
    bool found;
    Vector2 offset;
};

} // namespace

class SnapTest : public DocumentFixture {
protected:
    Snap snap(const Box2d& box)
    {
        Snap s{false, Vector2(9, 9)};
        s.found = doc()->snapToWallsAndPillars(box, s.offset);
        return s;
    }
};

TEST_F(SnapTest, OnlyGapsStrictlyBetweenZeroAndTwentyCentimetresSnap)
{
    HomeWall* wall = verticalWall();
    doc()->addEntity(wall);
    const Box2d r = wall->outline().boundingBox();
    struct Case {
        const char* name;
        float gap; // from the box's right side to the wall's left face
        bool found;
    } cases[] = {
        {"gap 0.1", 0.1f, true},
        {"gap 0.19", 0.19f, true},
        {"touching", 0, false},
        {"overlapping", -0.1f, false},
        {"far away", 0.5f, false},
    };
    for (const Case& c : cases) {
        const Box2d box({r.min.x - c.gap - 0.5f, 1}, {r.min.x - c.gap, 2});
        const Snap s = snap(box);
        EXPECT_EQ(s.found, c.found) << c.name;
        EXPECT_EQ(s.offset.x, c.found ? r.min.x - box.max.x : 0.0f) << c.name;
        EXPECT_EQ(s.offset.y, 0.0f) << c.name;
    }
    // On the right the shift is negative.
    const Snap right = snap(Box2d({r.max.x + 0.15f, 1}, {r.max.x + 1, 2}));
    EXPECT_TRUE(right.found);
    EXPECT_NEAR(right.offset.x, -0.15f, 1e-6f);
}

// The pillar's sides lie at exactly -0.2 and 0.2, so the gaps here are exact.
TEST_F(SnapTest, AGapOfExactlyTwentyCentimetresDoesNotSnap)
{
    doc()->addEntity(new HomePillar);
    const Box2d box({-1, -0.1f}, {-0.4f, 0.1f});
    ASSERT_EQ(-0.2f - box.max.x, 0.2f);
    const Snap s = snap(box);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.offset, Vector2(0, 0));
    EXPECT_TRUE(snap(Box2d({-1, -0.1f}, {-0.39f, 0.1f})).found);
}

TEST_F(SnapTest, ABoxThatOnlyTouchesTheWallsEndAcrossDoesNotSnap)
{
    doc()->addEntity(verticalWall());
    EXPECT_FALSE(snap(Box2d({0.3f, -1}, {0.8f, 0})).found); // box.max.y == R.min.y
    EXPECT_TRUE(snap(Box2d({0.3f, -1}, {0.8f, 0.01f})).found);
}

TEST_F(SnapTest, TheWallLaterInTheListDecides)
{
    doc()->addEntity(horizontalWall(3.15f)); // face at y 3.05: gap 0.05
    doc()->addEntity(horizontalWall(3.25f)); // face at y 3.15: gap 0.15
    const Snap s = snap(Box2d({1, 2}, {2, 3}));
    EXPECT_TRUE(s.found);
    EXPECT_NEAR(s.offset.y, 0.15f, 1e-6f);
    EXPECT_EQ(s.offset.x, 0.0f);
}

TEST_F(SnapTest, DeletedWallsAttractAndFreeWallsNever)
{
    HomeWall* deleted = verticalWall();
    doc()->addEntity(deleted);
    deleted->setAlive(false);
    EXPECT_TRUE(snap(Box2d({0.3f, 1}, {0.8f, 2})).found);

    deleted->setAlive(true);
    deleted->setDirection(HomeWall::Free);
    const Snap s = snap(Box2d({0.3f, 1}, {0.8f, 2}));
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.offset, Vector2(0, 0));
}

TEST_F(SnapTest, APillarAttractsInXAndInYIndependently)
{
    auto* pillar = new HomePillar; // [-0.2, 0.2] square
    doc()->addEntity(pillar);

    const Snap beside = snap(Box2d({0.3f, -0.1f}, {1, 0.1f}));
    EXPECT_TRUE(beside.found);
    EXPECT_NEAR(beside.offset.x, -0.1f, 1e-6f);
    EXPECT_EQ(beside.offset.y, 0.0f);

    const Snap below = snap(Box2d({-0.1f, -1}, {0.1f, -0.35f}));
    EXPECT_TRUE(below.found);
    EXPECT_EQ(below.offset.x, 0.0f);
    EXPECT_NEAR(below.offset.y, 0.15f, 1e-6f);

    // Diagonally off the corner neither range overlaps.
    EXPECT_FALSE(snap(Box2d({0.3f, 0.3f}, {1, 1})).found);
}

TEST_F(SnapTest, NearAWallAndAPillarBothComponentsAreSet)
{
    doc()->addEntity(verticalWall());
    auto* pillar = new HomePillar;
    pillar->setPosition(Vector2(0.5f, 3));
    doc()->addEntity(pillar);
    // Left of the wall by 0.1, below the pillar (x from 0.3 to 0.7, y from 2.8) by 0.05.
    const Snap s = snap(Box2d({0.35f, 2}, {0.8f, 2.75f}));
    EXPECT_TRUE(s.found);
    EXPECT_NEAR(s.offset.x, 0.1f, 1e-6f);
    EXPECT_NEAR(s.offset.y, 0.05f, 1e-6f);
}
