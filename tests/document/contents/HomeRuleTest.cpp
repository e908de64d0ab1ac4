#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/RoomTestSupport.h"
#include "document/WallTestSupport.h"
#include "document/ZipTestSupport.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeRule.h"

#include "foundation/XmlFile.h"

#include <gtest/gtest.h>

namespace {

// A rule along x between two free ends, placed as the rule tool leaves it.
HomeRule* freeRule(const Vector2& p0, const Vector2& p1, float vPosition = 1.0f)
{
    auto* rule = new HomeRule;
    rule->setDirection(Vector2(1, 0));
    rule->setWorldPoints(p0, p1);
    rule->setVPosition(vPosition);
    rule->updateWorldPoints();
    return rule;
}

HomePillar* pillarAt(const Vector2& position)
{
    auto* pillar = new HomePillar;
    pillar->setPosition(position);
    return pillar;
}

// A rule along x with both ends on the pillar: the first on its left side (1), the second
// on its right side (0).
HomeRule* ruleAcross(HomePillar* pillar)
{
    auto* rule = new HomeRule;
    rule->setDirection(Vector2(1, 0));
    rule->setAnchor0(pillar, 1);
    rule->setAnchor1(pillar, 0);
    rule->updateWorldPoints();
    return rule;
}

// A rule made by ruleAcross on the 0.4 m pillar centred at (x, 2): its ends on the
// pillar's sides, its line 1 above the pillar's outline.
void expectAcrossPillarAt(const HomeRule* rule, float x)
{
    expectNear(rule->worldPoint0(), {x - 0.2f, 2});
    expectNear(rule->worldPoint1(), {x + 0.2f, 2});
    expectNear(rule->linePoint0(), {x - 0.2f, 3.2f});
    expectNear(rule->linePoint1(), {x + 0.2f, 3.2f});
}

} // namespace

TEST(HomeRuleTest, FreeEndsGiveALineVPositionAboveTheHigherEnd)
{
    struct Case {
        Vector2 p0, p1;
        float vPosition;
        Vector2 line0, line1;
    } cases[] = {
        {{0, 0}, {3, 0}, 1.0f, {0, 1}, {3, 1}},
        {{0, 0}, {3, 2}, 1.0f, {0, 3}, {3, 3}},     // base is the higher end
        {{0, 0}, {3, 0}, -0.5f, {0, -0.5f}, {3, -0.5f}},
    };
    for (const Case& c : cases) {
        HomeRule* rule = freeRule(c.p0, c.p1, c.vPosition);
        expectNear(rule->linePoint0(), c.line0);
        expectNear(rule->linePoint1(), c.line1);
        expectNear(rule->worldPoint0(), c.p0);
        rule->destroy();
    }
}

TEST(HomeRuleTest, EndsAnchoredToAPillarSitOnItsSidesAndTheLineAboveIt)
{
    HomePillar* pillar = pillarAt({2, 2});
    HomeRule* rule = ruleAcross(pillar);
    expectAcrossPillarAt(rule, 2);
    rule->destroy();
    pillar->destroy();
}

TEST(HomeRuleTest, AnchoredEndsFollowTheirPillarTwicePerMove)
{
    HomePillar* pillar = pillarAt({2, 2});
    HomeRule* rule = ruleAcross(pillar);
    GeometryCounter counter;
    rule->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    pillar->setPosition(Vector2(3, 2));

    EXPECT_EQ(counter.count, 2);
    expectAcrossPillarAt(rule, 3);
    rule->destroy();
    pillar->destroy();
}

// A side value other than 0 and 1 keeps the end where it is, but the anchor still lifts
// the line above its outline.
TEST(HomeRuleTest, AnUnknownSideKeepsTheEndButTheAnchorStillSetsTheBase)
{
    HomePillar* pillar = pillarAt({2, 2});
    HomeRule* rule = freeRule({0, 0}, {5, 0});
    rule->setAnchor1(pillar, 7);
    rule->updateWorldPoints();
    expectNear(rule->worldPoint1(), {5, 0});
    expectNear(rule->linePoint1(), {5, 3.2f});
    rule->destroy();
    pillar->destroy();
}

TEST(HomeRuleTest, SetAnchorAloneRecomputesNothing)
{
    HomePillar* pillar = pillarAt({2, 2});
    HomeRule* rule = freeRule({0, 0}, {3, 0});
    GeometryCounter counter;
    rule->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    rule->setAnchor0(pillar, 1);

    EXPECT_EQ(counter.count, 0);
    expectNear(rule->worldPoint0(), {0, 0});
    expectNear(rule->linePoint0(), {0, 1});
    rule->destroy();
    pillar->destroy();
}

TEST(HomeRuleTest, DestroyingTheAnchorFreezesTheEnd)
{
    HomePillar* pillar = pillarAt({2, 2});
    HomeRule* rule = ruleAcross(pillar);
    pillar->setPosition(Vector2(3, 2));
    pillar->destroy();

    EXPECT_EQ(rule->anchorEntity0(), nullptr);
    rule->updateWorldPoints();
    expectNear(rule->worldPoint0(), {2.8f, 2});
    expectNear(rule->worldPoint1(), {3.2f, 2});
    // The frozen points are free ends now: the base is their own height.
    expectNear(rule->linePoint0(), {2.8f, 3});
    rule->destroy();
}

TEST(HomeRuleTest, MovingTheRuleOnlySlidesItsLine)
{
    HomeRule* rule = freeRule({0, 0}, {3, 0});
    auto* movable = static_cast<IMovableEntity*>(rule->queryInterface(MovableEntityId));
    ASSERT_NE(movable, nullptr);
    expectNear(movable->position(), {1.5f, 1});

    EXPECT_TRUE(movable->setPosition(Vector2(5, -2)));

    EXPECT_FLOAT_EQ(rule->vPosition(), -2);
    expectNear(rule->linePoint0(), {0, -2});
    expectNear(rule->linePoint1(), {3, -2});
    expectNear(rule->worldPoint0(), {0, 0});
    expectNear(rule->worldPoint1(), {3, 0});
    for (int id : {1, 2, 5, 10})
        EXPECT_EQ(rule->queryInterface(id), nullptr) << id;
    rule->destroy();
}

TEST(HomeRuleTest, IsPickedWithinAQuarterMetreOfItsLine)
{
    HomeRule* rule = freeRule({0, 0}, {3, 0});
    EXPECT_EQ(rule->hitTest(Vector2(1.5f, 1.2f)), rule);
    EXPECT_EQ(rule->hitTest(Vector2(1.5f, 0.8f)), rule);
    EXPECT_EQ(rule->hitTest(Vector2(1.5f, 1.3f)), nullptr);
    EXPECT_EQ(rule->hitTest(Vector2(3.1f, 1)), nullptr);
    EXPECT_EQ(rule->selectionBit(), 65536);
    EXPECT_EQ(rule->layerId(), 100);
    rule->destroy();
}

// Coinciding line points give no axis and a zero direction puts everything on the
// origin; neither may crash or be picked.
TEST(HomeRuleTest, DegenerateRulesAreNeverPicked)
{
    HomeRule* same = freeRule({1, 1}, {1, 1});
    EXPECT_EQ(same->hitTest(Vector2(1, 2)), nullptr);
    same->destroy();

    auto* flat = new HomeRule;
    flat->setWorldPoints(Vector2(1, 1), Vector2(4, 2));
    flat->updateWorldPoints();
    expectNear(flat->linePoint0(), {0, 0});
    expectNear(flat->linePoint1(), {0, 0});
    EXPECT_EQ(flat->hitTest(Vector2(0, 0)), nullptr);
    flat->destroy();
}

class HomeRuleFileTest : public DocumentFixture {};

// The anchors are saved as their save ids; after loading the rule follows the loaded
// pillar again. Its highlight is not saved.
TEST_F(HomeRuleFileTest, ASavedRuleKeepsItsAnchorsAndFollowsThemAfterLoading)
{
    HomePillar* anchor = pillarAt({2, 2});
    HomeRule* anchored = ruleAcross(anchor);
    anchored->highlighted = true;
    doc()->addEntity(anchor);
    doc()->addEntity(anchored);
    auto* deletedPillar = pillarAt({8, 8});
    doc()->addEntity(deletedPillar);
    deletedPillar->setAlive(false);
    auto* halfFree = freeRule({0, 0}, {3, 0});
    halfFree->setAnchor1(deletedPillar, 0);
    doc()->addEntity(halfFree);
    ASSERT_TRUE(doc()->save(path("rule.homx")));

    XmlDocument xml;
    ASSERT_TRUE(parseXmlBytes(mainXmlOf(path("rule.homx")), xml));
    rapidxml::xml_node<>* saved = xml.root()->first_node("entities")->first_node("HomeRule");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->first_attribute("anchorEntity0")->value(), "1");
    EXPECT_STREQ(saved->first_attribute("anchorEntity1")->value(), "1");
    EXPECT_EQ(saved->first_attribute("highlighted"), nullptr);
    EXPECT_STREQ(saved->next_sibling("HomeRule")->first_attribute("anchorEntity1")->value(), "-1");

    newDesign();
    ASSERT_TRUE(doc()->load(path("rule.homx")));
    ASSERT_EQ(doc()->entities().size(), 3u);
    auto* pillar = static_cast<HomePillar*>(doc()->entities()[0]);
    auto* rule = static_cast<HomeRule*>(doc()->entities()[1]);
    EXPECT_EQ(rule->anchorEntity0(), pillar);
    EXPECT_FALSE(rule->highlighted);
    expectNear(rule->linePoint0(), {1.8f, 3.2f});
    pillar->setPosition(Vector2(3, 2));
    expectNear(rule->linePoint1(), {3.2f, 3.2f});
    EXPECT_EQ(static_cast<HomeRule*>(doc()->entities()[2])->anchorEntity1(), nullptr);
}
