#include "PlanFixture.h"
#include "PlanItems.h"
#include "RecordingHandler.h"

#include "document/contents/HomeObject.h"
#include "document/contents/HomeRule.h"
#include "plan2d/QOpTip.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/items/QRuleGraphicsItem.h"
#include "plan2d/tools/RuleCreateHandler.h"

#include <QGraphicsLineItem>

#include <algorithm>
#include <functional>

namespace {

constexpr float kPixel = 1 / 70.0f;

// Two 2 m x 0.6 m objects side by side along X: left one over x -1..1, right one 3..5.
class RuleToolTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        left = addObject({0, 0});
        right = addObject({4, 0});
        tool.install();
    }

    void TearDown() override
    {
        viewService.clearHandlers();
        PlanFixture::TearDown();
    }

    static HomeObject* addObject(const Vector2& centre)
    {
        auto* object = new HomeObject;
        object->setSymbolSize(Vector2(2000, 600));
        object->setPosition(centre);
        doc()->addEntity(object);
        return object;
    }

    void clickAt(const Vector2& at, Qt::MouseButton button = Qt::LeftButton)
    {
        driver->move(at);
        driver->click(at, button);
    }

    QString label(HomeRule* rule) const
    {
        auto* item = itemOf<QRuleGraphicsItem>(scene(), rule);
        return item ? item->indicator()->text() : QString();
    }

    static std::vector<HomeRule*> rules()
    {
        std::vector<HomeEntityBase*> entities;
        doc()->collectLayerEntities(entities, 100);
        std::vector<HomeRule*> found;
        for (HomeEntityBase* entity : entities) {
            if (auto* rule = dynamic_cast<HomeRule*>(entity))
                found.push_back(rule);
        }
        return found;
    }

    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    HomeObject* left = nullptr;
    HomeObject* right = nullptr;
    RuleCreateHandler tool;
};

void expectPlanNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(RuleToolTest, SpacingModeMarksTheSideNearThePointer)
{
    driver->move({-0.95f, 0});
    EXPECT_EQ(tip(), QStringLiteral("物件间距，按空格键切换模式"));
    EXPECT_EQ(tool.hovered(), left);
    EXPECT_EQ(tool.nearSide(), 1);
    EXPECT_EQ(tool.measureAxis(), Vector2(1, 0));
    ASSERT_TRUE(tool.sideLine()->isVisible());
    const QLineF side = tool.sideLine()->line();
    expectPlanNear(Vector2(side.p1()), Vector2(-70, -35));
    expectPlanNear(Vector2(side.p2()), Vector2(-70, 35));
    EXPECT_TRUE(tool.boxItem()->isVisible());

    // In the middle neither axis has a side near: the box still outlines the object.
    driver->move({0, 0});
    EXPECT_EQ(tool.hovered(), left);
    EXPECT_EQ(tool.nearSide(), -1);
    EXPECT_EQ(tool.measureAxis(), Vector2(0, 1));
    EXPECT_FALSE(tool.sideLine()->isVisible());
    EXPECT_TRUE(tool.boxItem()->isVisible());
    EXPECT_EQ(tool.boxItem()->sceneBoundingRect().center(), QPointF(0, 0));

    driver->move({2, 2});
    EXPECT_EQ(tool.hovered(), nullptr);
    EXPECT_FALSE(tool.boxItem()->isVisible());
}

TEST_F(RuleToolTest, SpacingRuleRunsBetweenFacingSidesOrToAFreePoint)
{
    clickAt({0.95f, 0});
    HomeRule* rule = tool.rule();
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->isPreview());
    EXPECT_TRUE(rule->highlighted);
    EXPECT_EQ(rule->anchorEntity0(), left);

    driver->move({3.05f, 0.1f});
    EXPECT_EQ(rule->anchorEntity1(), right);
    EXPECT_EQ(label(rule), QStringLiteral("2000"));
    driver->click({3.05f, 0.1f});
    EXPECT_EQ(tool.rule(), nullptr);
    EXPECT_FALSE(rule->isPreview());
    EXPECT_FALSE(rule->highlighted);
    EXPECT_EQ(label(rule), QStringLiteral("2000"));
    // The line stands 1 m above the objects.
    expectPlanNear(rule->linePoint0(), Vector2(1, 1.3f));
    expectPlanNear(rule->linePoint1(), Vector2(3, 1.3f));

    clickAt({-0.95f, 0});
    clickAt({-2.5f, 2});
    HomeRule* free = rules().back();
    EXPECT_NE(free, rule);
    EXPECT_EQ(free->anchorEntity1(), nullptr);
    // The free end is higher than the object: the line stands 1 m above it.
    expectPlanNear(free->linePoint0(), Vector2(-1, 3), kPixel);
    expectPlanNear(free->linePoint1(), Vector2(-2.5f, 3), kPixel);

    EXPECT_EQ(rules().size(), 2u);
    // Saved with the design, each finished rule is a step of the history.
    EXPECT_EQ(commands.undoCount(), 2);
    commands.undo();
    EXPECT_FALSE(free->isAlive());
    EXPECT_TRUE(rule->isAlive());
}

TEST_F(RuleToolTest, SizeModeMeasuresTheEdgeNearThePointer)
{
    driver->key(Qt::Key_Space);
    EXPECT_EQ(tool.mode(), RuleCreateHandler::SizeMode);
    EXPECT_EQ(tip(), QStringLiteral("物体长宽"));

    struct Case {
        Vector2 pointer;
        QString label;
        Vector2 line0;
        Vector2 line1;
    };
    const Case cases[] = {
        {{0, 0.27f}, QStringLiteral("2000"), {-1, 1.3f}, {1, 1.3f}},
        {{0, -0.27f}, QStringLiteral("2000"), {-1, -1.3f}, {1, -1.3f}},
        {{0.97f, 0}, QStringLiteral("600"), {2, -0.3f}, {2, 0.3f}},
        {{-0.97f, 0}, QStringLiteral("600"), {-2, -0.3f}, {-2, 0.3f}},
    };
    for (const Case& c : cases) {
        driver->move(c.pointer);
        HomeRule* rule = tool.rule();
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->isVisible(false));
        EXPECT_TRUE(tool.sideLine()->isVisible());
        EXPECT_EQ(label(rule), c.label);
        expectPlanNear(rule->linePoint0(), c.line0);
        expectPlanNear(rule->linePoint1(), c.line1);
    }

    // Away from the edges the preview hides, and a click keeps nothing.
    driver->move({0.3f, 0});
    HomeRule* preview = tool.rule();
    EXPECT_FALSE(preview->isVisible(false));
    driver->click({0.3f, 0});
    EXPECT_EQ(tool.rule(), preview);

    clickAt({0.97f, 0});
    EXPECT_EQ(tool.rule(), nullptr);
    EXPECT_FALSE(preview->isPreview());
    EXPECT_EQ(label(preview), QStringLiteral("600"));
    EXPECT_EQ(commands.undoCount(), 1);
}

// A rule measuring a 1,800 mm bed read "1799" once the bed was moved: the length between the
// bed's sides fell a hair short of 1.8 m in floating point, and the label cut it. Wherever the
// bed goes, the rule reads its length.
TEST_F(RuleToolTest, ARuleOfABedsLengthReadsItWhereverTheBedIsMoved)
{
    left->setSymbolSize(Vector2(1800, 600));
    driver->key(Qt::Key_Space);
    clickAt({0, 0.27f});
    const std::vector<HomeRule*> made = rules();
    ASSERT_EQ(made.size(), 1u);
    HomeRule* rule = made.front();
    ASSERT_EQ(label(rule), QStringLiteral("1800"));
    // Over a plan of 18 m by 12 m: the further out, the coarser the floats.
    for (int step = 0; step < 200; ++step) {
        const Vector2 at(-9 + (step % 20) * 0.93f, -6 + (step / 20) * 1.3f);
        left->setPosition(at);
        ASSERT_NEAR(std::min(rule->worldPoint0().x, rule->worldPoint1().x), at.x - 0.9f, 1e-4f)
            << "the rule did not follow the bed";
        EXPECT_EQ(label(rule), QStringLiteral("1800")) << "the bed at " << at.x << ", " << at.y;
    }
}

// A right press or Space takes the rule under way away; a right press is consumed only in
// the spacing mode.
TEST_F(RuleToolTest, RightPressAndSpaceCancelTheRule)
{
    std::vector<std::string> log;
    RecordingHandler behind(log, "behind");
    viewService.setHandler(&behind, 2);

    clickAt({0.95f, 0});
    WeakRef<HomeRule> spacing = tool.rule();
    log.clear();
    clickAt({2, 2}, Qt::RightButton);
    EXPECT_EQ(spacing.get(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "behind.press"), 0);

    clickAt({0.95f, 0});
    spacing = tool.rule();
    driver->key(Qt::Key_Space);
    EXPECT_EQ(spacing.get(), nullptr);
    EXPECT_EQ(tool.mode(), RuleCreateHandler::SizeMode);

    driver->move({0, 0.27f});
    WeakRef<HomeRule> size = tool.rule();
    ASSERT_NE(size.get(), nullptr);
    log.clear();
    driver->click({0, 0.27f}, Qt::RightButton);
    EXPECT_EQ(size.get(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "behind.press"), 1);

    driver->move({0, 0.27f});
    size = tool.rule();
    driver->key(Qt::Key_Space);
    EXPECT_EQ(size.get(), nullptr);
    EXPECT_EQ(tool.mode(), RuleCreateHandler::SpacingMode);
    EXPECT_TRUE(rules().empty());
}

// After the tool comes back, a press before the pointer moved would act on what was under
// the pointer when the tool was left.
TEST_F(RuleToolTest, PressBeforeAnyMoveKeepsNothing)
{
    driver->move({0.95f, 0});
    viewService.setHandler(&tool, 1);
    driver->click({2, 2});
    EXPECT_EQ(tool.rule(), nullptr);
    EXPECT_TRUE(rules().empty());

    driver->key(Qt::Key_Space);
    driver->move({0, 0.27f});
    HomeRule* preview = tool.rule();
    viewService.setHandler(&tool, 1);
    driver->click({0, 0.27f});
    EXPECT_EQ(tool.rule(), preview);
    EXPECT_TRUE(preview->isPreview());
}

} // namespace

// The tip names the mode in one wording, whichever way the mode came: with the tool, with
// Space, or with the pointer moving on.
TEST_F(RuleToolTest, TheTipSaysTheModeInOneWording)
{
    const QString spacing = QStringLiteral("物件间距，按空格键切换模式");
    const QString size = QStringLiteral("物体长宽");
    const struct {
        const char* step;
        std::function<void()> act;
        const QString& tip;
    } steps[] = {
        {"moved", [&] { driver->move({-3, 2}); }, spacing},
        {"Space", [&] { driver->key(Qt::Key_Space); }, size},
        {"moved in size mode", [&] { driver->move({-3, 2.1f}); }, size},
        {"Space again", [&] { driver->key(Qt::Key_Space); }, spacing},
        {"moved again", [&] { driver->move({-3, 2}); }, spacing},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(tip(), step.tip) << step.step;
    }
}
