/*
 * Simulated pointer input drives the tools that place pillars, lamps and ceilings, and the tests
 * check the document and the undo history afterwards. The cases share one cycle: installing a tool
 * gives a hidden preview, a move shows it and puts it under the pointer, and a left click places
 * it as one undo step and leaves a new hidden preview. The lamp and ceiling tool takes its
 * creator, and optionally a function that adjusts the position, before it is installed. That
 * adjustment is also tested on bare points, and the last test puts a recording handler behind each
 * tool to count the presses passed on.
 */
#include "PlaceToolFixture.h"
#include "RecordingHandler.h"

#include "document/contents/HomeCeilingShape.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/EntityInterfaces.h"
#include "plan2d/tools/CeilingLampCreators.h"
#include "plan2d/tools/CreateObjectAbstractViewHandler.h"
#include "plan2d/tools/CreateObjectViewHandler.h"
#include "plan2d/tools/CreatePillarViewHandler.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// The result of queryInterface is used without a check, so the entity must support
// Movable3DEntityId.
Ogre::Vector3 position3dOf(HomeEntityBase* entity)
{
    return static_cast<IMovable3DEntity*>(entity->queryInterface(Movable3DEntityId))->position3d();
}

class CreatePillarToolTest : public PlaceToolFixture {
protected:
    // Asks the tool anew on each call: after a click this is another entity, so a test that needs
    // the placed one must take its pointer beforehand.
    HomePillar* preview() const { return tool.previewPillar(); }

    CreatePillarViewHandler tool;
};

TEST_F(CreatePillarToolTest, PreviewStaysHiddenUntilTheFirstMoveThenFollowsThePointer)
{
    tool.install();
    HomePillar* pillar = preview();
    ASSERT_NE(pillar, nullptr);
    EXPECT_TRUE(pillar->isPreview());
    EXPECT_FALSE(pillar->isVisible(false));
    EXPECT_FALSE(itemShown(pillar));
    EXPECT_EQ(pillar->getMaterial()->color(), QColor(240, 238, 232)) << "the shipped pillar material";

    driver->move({2, 3});
    EXPECT_TRUE(itemShown(pillar));
    EXPECT_PLAN_NEAR(pillar->position(), pointer({2, 3}));
    driver->move({2.5f, 3});
    EXPECT_PLAN_NEAR(pillar->position(), pointer({2.5f, 3})); // no snapping
}

TEST_F(CreatePillarToolTest, EachClickPlacesOnePillarAndTheNextPreviewIsHiddenAgain)
{
    tool.install();
    clickAt({1, 1});
    ASSERT_EQ(placed<HomePillar>().size(), 1u);
    HomePillar* first = placed<HomePillar>()[0];
    EXPECT_PLAN_NEAR(first->position(), pointer({1, 1}));
    EXPECT_TRUE(itemShown(first));
    EXPECT_EQ(commands.undoCount(), 1);
    ASSERT_NE(preview(), nullptr);
    EXPECT_NE(preview(), first);
    EXPECT_FALSE(itemShown(preview()));

    commands.undo();
    // Undo clears the alive flag but keeps the object, which is why first can still be read here.
    // The preview waiting for the next click is not part of the undone step.
    EXPECT_FALSE(first->isAlive());
    EXPECT_NE(preview(), nullptr);
}

TEST_F(CreatePillarToolTest, AClickBeforeTheFirstMovePlacesNothing)
{
    tool.install();
    driver->click({1, 1});
    EXPECT_TRUE(placed<HomePillar>().empty()) << "not placed hidden at its default position";
    EXPECT_EQ(commands.undoCount(), 0);

    // clickAt brings the pointer there before it clicks, so it places a pillar. The bare click
    // after it meets a new preview that no move has shown yet, and the count stays at 1.
    clickAt({1, 1});
    driver->click({1, 1});
    EXPECT_EQ(placed<HomePillar>().size(), 1u);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(CreatePillarToolTest, LeavingTheToolTakesThePreviewAway)
{
    tool.install();
    driver->move({2, 2});
    escape();
    EXPECT_EQ(preview(), nullptr);
    // Looks in the document as well, since a tool that merely forgot its pointer would leave the
    // preview entity behind.
    EXPECT_FALSE(hasPreviewEntity());
}

// One row of the placing test; height is the z in metres expected after a move with no position
// adjustment set.
struct Creator {
    const char* name;
    std::function<HomeEntityBase*()> create;
    int typeId;
    float height;
};

const Creator kCreators[] = {
    {"point light", createPointLight, HomePointLight::kTypeId, 2.72f},
    {"lamp light", createLampLight, HomeLampLight::kTypeId, 2.88f},
    {"ceiling", createCeilingRect, HomeCeiling::kTypeId, 2.6f},
};

class CreateLampCeilingToolTest : public PlaceToolFixture {
protected:
    // As the lamp and ceiling menu starts the tool.
    void start(const std::function<HomeEntityBase*()>& creator,
               CreateObjectAbstractViewHandler::AdjustPosition adjust = {})
    {
        // The creator has to be in place before the preview is made. On a tool already running,
        // restartPreview is what swaps the old preview for one from the new creator.
        tool.setCreator(creator);
        tool.setAdjustPosition(std::move(adjust));
        tool.restartPreview();
        tool.install();
    }

    // The tests rely on collectEntities leaving out previews and deleted entities: with a hidden
    // preview and a deleted point light in the document, the list is still expected to be empty.
    std::vector<HomeEntityBase*> placedOfType(int typeId) const
    {
        std::vector<HomeEntityBase*> entities;
        doc()->collectEntities(entities, typeId);
        return entities;
    }

    HomeEntityBase* preview() const { return tool.previewEntity(); }

    CreateObjectAbstractViewHandler tool;
};

TEST_F(CreateLampCeilingToolTest, EachCreatorIsPlacedAtItsHeightOnlyAfterAMove)
{
    for (const Creator& c : kCreators) {
        // The tool and the history are shared by the rows, and the undo count of 1 expected below
        // holds only if each round starts with an empty history.
        doc()->clear();
        doc()->createDefaults();
        // Deleted, it still counts for the stacking but is not among the placed.
        HomePointLight* stacked = PlanSamples::addLamp<HomePointLight>({5, 5});
        stacked->setZOffset(3);
        stacked->setAlive(false);
        start(c.create);
        HomeEntityBase* first = preview();
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->typeId(), c.typeId) << c.name;
        EXPECT_TRUE(first->isPreview()) << c.name;
        EXPECT_FALSE(itemShown(first)) << c.name;
        EXPECT_GT(first->zOffset(), 3) << c.name << ": above the ceiling lamps";

        driver->click({1, 1});
        EXPECT_TRUE(placedOfType(c.typeId).empty()) << c.name << ": a click before any move";

        driver->move({1, 2});
        EXPECT_TRUE(itemShown(first)) << c.name;
        const Ogre::Vector3 p = position3dOf(first);
        EXPECT_PLAN_NEAR(Vector2(p.x, p.y), pointer({1, 2}));
        EXPECT_FLOAT_EQ(p.z, c.height) << c.name;

        driver->click({1, 2});
        // Compares pointers and not just the count: the preview itself becomes the placed entity,
        // no copy of it.
        EXPECT_EQ(placedOfType(c.typeId), std::vector<HomeEntityBase*>{first}) << c.name;
        EXPECT_EQ(commands.undoCount(), 1) << c.name;
        ASSERT_NE(preview(), nullptr) << c.name;
        EXPECT_NE(preview(), first) << c.name;
        EXPECT_FALSE(itemShown(preview())) << c.name << ": the next one waits for a move";

        driver->click({1, 2});
        EXPECT_EQ(placedOfType(c.typeId).size(), 1u) << c.name << ": no second one unseen";
        viewService.clearHandlers();
    }
}

TEST_F(CreateLampCeilingToolTest, SpotLampHangsUnderACeilingAndReturnsToItsHeightOffIt)
{
    // Covers x from 1 to 3 and y from 1.5 to 2.5, so (2.2, 2.1) is under it and (4, 2) is not. The
    // underside is at 2.6 m and the lamp hangs 0.01 m below, at 2.59.
    HomeCeiling* ceiling = PlanSamples::addCeiling({2, 2}, {2, 1});
    ceiling->setVector3Field("size", Ogre::Vector3(2, 1, 0.3f), true);
    start(createLampLight, fitLampUnderCeiling);
    HomeEntityBase* lamp = preview();

    driver->move({2.2f, 2.1f});
    EXPECT_FLOAT_EQ(position3dOf(lamp).z, 2.59f);
    // Off the ceiling the lamp is back at 2.88, so an adjustment must not build on the height left
    // by the move before.
    driver->move({4, 2});
    EXPECT_FLOAT_EQ(position3dOf(lamp).z, 2.88f);
    driver->move({2.2f, 2.1f});
    driver->click({2.2f, 2.1f});
    EXPECT_FLOAT_EQ(position3dOf(lamp).z, 2.59f);
    EXPECT_FALSE(lamp->isPreview());
}

TEST_F(CreateLampCeilingToolTest, RestartingWithAnotherCreatorReplacesThePreview)
{
    start(createPointLight);
    HomeEntityBase* lamp = preview();
    start(createCeilingRect);
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->typeId(), HomeCeiling::kTypeId);
    // The old lamp may be gone by now, so its pointer is only compared and never followed.
    EXPECT_EQ(std::count(doc()->entities().begin(), doc()->entities().end(), lamp), 0);

    escape();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(hasPreviewEntity());
}

TEST(CeilingLampCreators, CeilingIsARectangleWithTheShippedMaterial)
{
    auto* ceiling = static_cast<HomeCeiling*>(createCeilingRect());
    // The dynamic_cast gives null for any other shape, which makes this a check of the shape's
    // type.
    EXPECT_NE(dynamic_cast<HomeCeilingRectangleShape*>(ceiling->getShape()), nullptr);
    EXPECT_EQ(ceiling->size(), Vector2(2, 0.5f));
    EXPECT_FLOAT_EQ(ceiling->height(), 0.3f);
    EXPECT_EQ(ceiling->position3d(), Ogre::Vector3(0, 0, 2.6f));
    EXPECT_EQ(ceiling->material()->color(), QColor(250, 250, 250));
    // This ceiling was never put into a document, so the test has to destroy it itself.
    ceiling->destroy();
}

class FitLampUnderCeilingTest : public PlanFixture {};

TEST_F(FitLampUnderCeilingTest, OnlyPointsStrictlyInsideAnUndersideCount)
{
    // 2 x 1 m turned by 90 degrees about (2, 2): x from 1.5 to 2.5, y from 1 to 3; underside
    // at 2.6 m.
    HomeCeiling* turned = PlanSamples::addCeiling({2, 2}, {2, 1}, 90);
    turned->setVector3Field("size", Ogre::Vector3(2, 1, 0.3f), true);
    PlanSamples::addCeiling({5, 2}, {2, 2}); // x from 4 to 6
    // This ceiling and the deleted one are centred on the very points tested below, so nothing but
    // their state can keep them from counting.
    HomeCeiling* preview = PlanSamples::addCeiling({8, 8}, {2, 2});
    preview->setPreview(true);
    HomeCeiling* deleted = PlanSamples::addCeiling({12, 12}, {2, 2});
    deleted->setAlive(false);

    // The first two points are inside only because of the turn: unturned, the ceiling would span y
    // from 1.5 to 2.5 and miss both 2.8 and 1.2.
    struct Case {
        Ogre::Vector3 point;
        float z;
    } cases[] = {
        {{2, 2.8f, 2.88f}, 2.59f},
        {{2.4f, 1.2f, 2.88f}, 2.59f},
        {{3, 2, 2.88f}, 2.88f},      // beside the turned ceiling
        {{5.5f, 2.5f, 2.88f}, 2.6f - 0.01f},
        {{6, 2, 2.88f}, 2.88f},      // on an edge
        {{8, 8, 2.88f}, 2.88f},      // under a preview
        {{12, 12, 2.88f}, 2.88f},    // under a deleted one
    };
    for (const Case& c : cases) {
        // fitLampUnderCeiling changes its argument in place, so it works on a copy; x and y must
        // come back exactly as they were.
        Ogre::Vector3 p = c.point;
        fitLampUnderCeiling(p);
        EXPECT_FLOAT_EQ(p.z, c.z) << c.point;
        EXPECT_EQ(p.x, c.point.x);
        EXPECT_EQ(p.y, c.point.y);
    }
}

// Which presses each tool keeps and which go on to the handler in the next slot.
class PlaceToolButtonsTest : public PlaceToolFixture {};

TEST_F(PlaceToolButtonsTest, ButtonsOtherThanLeftAreKeptOrPassedOn)
{
    CreateObjectViewHandler objectTool;
    CreatePillarViewHandler pillarTool;
    CreateObjectAbstractViewHandler lampTool;
    lampTool.setCreator(createPointLight);
    struct Case {
        const char* name;
        WithButtonViewHandler* tool;
        bool otherButtonPassed;
    } cases[] = {
        {"object", &objectTool, false},
        {"pillar", &pillarTool, true},
        {"lamp", &lampTool, false},
    };
    std::vector<std::string> log;
    RecordingHandler next(log, "next");
    for (const Case& c : cases) {
        c.tool->install();
        viewService.setHandler(&next, 2);
        // Without this move the preview would still be hidden and the left click would place
        // nothing.
        driver->move({1, 1});
        log.clear();
        driver->click({1, 1}, Qt::RightButton);
        driver->click({1, 1}, Qt::XButton1);
        driver->click({1, 1});
        // Of the three presses the pillar tool is expected to pass on two, the others one. The
        // entries carry no button, so the count alone does not say which.
        const int passed = static_cast<int>(std::count(log.begin(), log.end(), "next.press"));
        EXPECT_EQ(passed, c.otherButtonPassed ? 2 : 1) << c.name;
        EXPECT_EQ(commands.undoCount(), 1) << c.name << ": the left click placed one";
        // The history is shared by the three tools; emptying it keeps the expected count at 1 in
        // the next round.
        commands.clear();
        viewService.clearHandlers();
    }
}

} // namespace
