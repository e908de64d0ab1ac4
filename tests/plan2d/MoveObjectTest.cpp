/*
 * Drives drags and arrow-key nudges of selected entities through the plan view, then reads
 * positions, the guide line, the tip and the undo count. A gesture is a press, moves to pixel
 * offsets from the press point, and a release, so the button state carries over from one helper
 * call to the next. Before any zoom, 70 pixels make one metre, and pixel y grows downwards while
 * plan y grows upwards: an offset of (70, -70) moves an entity by (1, 1). Whether a gesture is
 * recorded depends on where the entities end, not on how far the cursor travelled.
 */
#include "PlanSamples.h"
#include "SelectToolFixture.h"

#include "document/home/DesignWeight.h"
#include "foundation/SignalSaferGroup.h"
#include "plan2d/QOpTip.h"
#include "plan2d/QUnMoveNotice.h"
#include "plan2d/items/QPillarGraphicsItem.h"
#include "plan2d/tools/MoveObjectHandler.h"

#include <QGraphicsLineItem>

class MoveObjectTest : public SelectToolFixture {
protected:
    QGraphicsLineItem* guide() const { return tool->moveObject()->guideLine(); }
    // A hidden tip reads as an empty string, so one comparison with QString() checks that no tip
    // is shown.
    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    // Leaves the button down. The caller goes on with moveBy and ends the drag with a release, or
    // by deactivating the handler.
    void pressAt(const Vector2& at, Qt::KeyboardModifiers modifiers = {})
    {
        driver->move(at, modifiers);
        driver->press(at, Qt::LeftButton, modifiers);
    }
    // The offset counts from the given point, not from the cursor's last place, so calls do not
    // add up: {50, -50} followed by {60, -60} ends 60 pixels from the start.
    void moveBy(const Vector2& from, const QPoint& pixels, Qt::KeyboardModifiers modifiers = {})
    {
        driver->movePixel(driver->pixelAt(from) + pixels, modifiers);
    }

    int notices() const
    {
        // Notices are told from other scene items by their z value alone, so the count holds only
        // while no other item uses that value.
        int count = 0;
        for (QGraphicsItem* item : scene()->items())
            count += item->zValue() == QUnMoveNotice::kZValue;
        return count;
    }

    // The pillars the plan scene's index finds at a plan point.
    int pillarsAt(const Vector2& at) const
    {
        // Counts the child items under the point and leaves out the pillar item itself. The
        // expected numbers rely on one child of each pillar covering the point.
        int count = 0;
        for (QGraphicsItem* item : scene()->items(at.toScenePoint()))
            count += dynamic_cast<QPillarGraphicsItem*>(item->topLevelItem()) && item != item->topLevelItem();
        return count;
    }

    // The text says that holding Ctrl turns snapping off. It is expected both when an axis lock
    // holds the object and when a wall snap does.
    const QString snapTip = QStringLiteral("按住 Ctrl 可关闭吸附");
};

// Offsets of 5 and 3 pixels are both small enough to lock, so neither axis moves. Since the object
// ends where it began, the release must add no undo step, and it must hide the guide and the tip.
TEST_F(MoveObjectTest, NearTheStartBothLocksHoldTheSelection)
{
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    pressAt({2, 2});
    moveBy({2, 2}, {5, -3}); // 5 scene units right, 3 up
    expectNear(object->position(), Vector2(2, 2));
    ASSERT_TRUE(guide()->isVisible());
    EXPECT_EQ(guide()->line().x1(), guide()->line().x2()) << "the vertical guide through the start";
    EXPECT_EQ(tip(), snapTip);
    releasePixel(driver->pixelAt({2, 2}) + QPoint(5, -3));
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_FALSE(guide()->isVisible());
    EXPECT_EQ(tip(), QString());
}

TEST_F(MoveObjectTest, LockCtrlAndDragTable)
{
    // In the first row 5 pixels of y are locked away and x moves 100 / 70 = 1.43 m. Ctrl in the
    // second row lets the same 5 pixels through as 0.07 m. The third row locks x instead, which
    // turns the guide vertical, and in the last both offsets are too large for a lock.
    struct Case {
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
        // The sign of y is the opposite of the pixel offset's, because plan y grows upwards.
        Vector2 moved; // metres
        bool guide;
        // Read only when a guide is expected; false then means a vertical one.
        bool horizontalGuide;
        bool tipShown;
    } cases[] = {
        {{100, -5}, {}, {100.0f / 70, 0}, true, true, true},
        {{100, -5}, Qt::ControlModifier, {100.0f / 70, 5.0f / 70}, false, false, false},
        {{-3, -100}, {}, {0, 100.0f / 70}, true, false, true},
        {{40, -30}, {}, {40.0f / 70, 30.0f / 70}, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh document, so an object left by the row before cannot be hit
        // or snapped to.
        doc()->clear();
        doc()->createDefaults();
        HomeObject* object = addObject({2, 2});
        editor->selectEntity(object, false);
        pressAt({2, 2});
        moveBy({2, 2}, c.pixels, c.modifiers);
        const std::string name = std::to_string(c.pixels.x()) + "," + std::to_string(c.pixels.y());
        EXPECT_NEAR(object->position().x, 2 + c.moved.x, 1e-4) << name;
        EXPECT_NEAR(object->position().y, 2 + c.moved.y, 1e-4) << name;
        EXPECT_EQ(guide()->isVisible(), c.guide) << name;
        if (c.guide) {
            EXPECT_EQ(guide()->line().y1() == guide()->line().y2(), c.horizontalGuide) << name;
        }
        EXPECT_EQ(tip(), c.tipShown ? snapTip : QString()) << name;
        releasePixel(driver->pixelAt({2, 2}) + c.pixels, c.modifiers);
        EXPECT_EQ(commands.undoCount(), 1) << name;
        // Besides checking the way back, this empties the undo list again, which the count of 1 in
        // the next row depends on.
        commands.undo();
        expectNear(object->position(), Vector2(2, 2));
    }
}

TEST_F(MoveObjectTest, PressOnAnUnselectedEntityDragsItAtOnce)
{
    HomeObject* a = addObject({2, 2});
    HomeObject* b = addObject({4, 2});
    // Another entity is selected first, so the press on a has to replace the selection before the
    // drag starts. If b stayed selected it would move along, and its unchanged position rules that
    // out.
    editor->selectEntity(b, false);
    dragPixels({2, 2}, {{50, -50}, {70, -70}});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a}));
    expectNear(a->position(), Vector2(3, 3));
    expectNear(b->position(), Vector2(4, 2));
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(MoveObjectTest, DragMovesTheWholeSelectionAsOneStep)
{
    HomeObject* a = addObject({2, 2});
    HomePillar* b = addPillar({4, 2});
    clickAt({2, 2});
    clickAt({4, 2}, Qt::ControlModifier);
    // The press lands on an entity that is already selected, which must keep the selection of two.
    // The offset is 0.5 m right and 1 m up for both, and a single undo puts both back.
    dragPixels({4, 2}, {{35, -70}});
    expectNear(a->position(), Vector2(2.5f, 3));
    expectNear(b->position(), Vector2(4.5f, 3));
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(properties.refreshes, 0) << "the panel shows no single entity";
    commands.undo();
    expectNear(a->position(), Vector2(2, 2));
    expectNear(b->position(), Vector2(4, 2));
}

// Qt's index searches the cell of a moved item for it, and stacked items share one cell: a
// step of a drag of a stack cost the stack's height for each item moved. A drag of a stack
// keeps the scene unindexed while it lasts and indexes it again when it ends, a drag taken
// back (its copies gone) included, with the items found where they then stand; a drag of
// entities standing apart keeps the index, whose rebuilding it would not repay.
TEST_F(MoveObjectTest, AStackDraggedIsIndexedAgainWhereItEnds)
{
    constexpr int kPillars = 100;
    for (const bool stacked : {true, false}) {
        doc()->clear();
        std::vector<HomeEntityBase*> pillars;
        for (int i = 0; i < kPillars; ++i)
            pillars.push_back(addPillar(stacked ? Vector2(4, 2) : Vector2(4 + i, 2)));
        const size_t entities = doc()->entities().size();
        // The plain drag runs first and leaves the pillars at its end point, so the Shift drag
        // starts from there.
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            const bool copy = modifiers == Qt::ShiftModifier;
            const std::string name = std::string(stacked ? "stacked" : "apart") + (copy ? ", copy" : "");
            editor->selectEntities(pillars, false);
            // Read anew for each drag: the first moves the pillar from (4, 2) to (4.5, 3), and the
            // second goes on from there to (5, 4).
            const Vector2 from = static_cast<HomePillar*>(pillars[0])->position();
            pressAt(from, modifiers);
            moveBy(from, {35, -70}, modifiers);
            // Checked while the button is still down, since the index method differs only during
            // the drag.
            EXPECT_EQ(scene()->itemIndexMethod(), stacked ? QGraphicsScene::NoIndex : QGraphicsScene::BspTreeIndex) << name;
            const Vector2 to = from + Vector2(0.5f, 1);
            expectNear(static_cast<HomePillar*>(pillars[0])->position(), to);
            // Deactivating ends the Shift drag without a release. The copies must go, which the
            // entity count shows, while the dragged pillars stay at the point they had reached.
            if (copy)
                tool->moveObject()->deactivate();
            else
                releasePixel(driver->pixelAt(from) + QPoint(35, -70));
            EXPECT_EQ(scene()->itemIndexMethod(), QGraphicsScene::BspTreeIndex) << name;
            EXPECT_EQ(doc()->entities().size(), entities) << name;
            EXPECT_EQ(pillarsAt(to), stacked ? kPillars : 1) << name;
            // Nothing may be found at the old place: neither a stale index entry of a moved pillar
            // nor a copy left behind.
            EXPECT_EQ(pillarsAt(from), 0) << name;
        }
    }
}

TEST_F(MoveObjectTest, SnapsAgainstAWallUnlessCtrlIsHeld)
{
    PlanSamples::addWall({0, 0}, {6, 0}); // faces at y = +-0.12
    HomeObject* object = addObject({3, 1});
    clickAt({3, 1});
    pressAt({3, 1});
    // 37 pixels down is 0.529 m, which puts the centre at y = 0.471 and the lower edge, 0.25 m
    // below it, at 0.221. That is 0.101 m above the face at 0.12, near enough to snap, so the
    // centre goes to 0.37.
    moveBy({3, 1}, {0, 37}); // the lower edge 0.1 m above the face
    expectNear(object->position(), Vector2(3, 0.12f + 0.25f));
    EXPECT_EQ(tip(), snapTip);

    // The cursor stays on the same pixel and only Ctrl changes. The position must follow from the
    // press point and the cursor, not from the snapped place, or the object would not return to
    // 0.471.
    moveBy({3, 1}, {0, 37}, Qt::ControlModifier);
    expectNear(object->position(), Vector2(3, 1 - 37.0f / 70));
    EXPECT_EQ(tip(), QString());
    releasePixel(driver->pixelAt({3, 1}) + QPoint(0, 37), Qt::ControlModifier);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(MoveObjectTest, SnapAtThePressPixelIsStillRecorded)
{
    PlanSamples::addWall({0, 0}, {6, 0});
    HomeObject* object = addObject({3, 0.12f + 0.1f + 0.25f}); // 0.1 m from the face
    clickAt({3, 0.5f});
    pressAt({3, 0.5f});
    moveBy({3, 0.5f}, {20, 20});
    // Back at the press pixel the cursor offset is zero, yet the snap still pulls the centre from
    // 0.47 to 0.37. A check of the cursor's travel alone would lose this edit.
    moveBy({3, 0.5f}, {0, 0});
    releasePixel(driver->pixelAt({3, 0.5f}));
    expectNear(object->position(), Vector2(3, 0.37f));
    ASSERT_EQ(commands.undoCount(), 1) << "the entity moved, so the drag is an undo step";
    commands.undo();
    expectNear(object->position(), Vector2(3, 0.47f));
}

TEST_F(MoveObjectTest, ClickWithoutMovementRecordsNothing)
{
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    clickAt({2, 2});
    const size_t entities = doc()->entities().size();
    // A Shift press makes its copy at once, before any movement, so a release on the same spot has
    // to take that copy away again.
    clickAt({2, 2}, Qt::ShiftModifier);
    EXPECT_EQ(doc()->entities().size(), entities) << "a Shift click leaves no copy";
    // Goes out and comes back within one drag. No snap acts here, so the object ends exactly where
    // it began and there is nothing to record.
    dragPixels({2, 2}, {{30, -30}, {0, 0}});
    EXPECT_EQ(commands.undoCount(), 0);
    expectNear(object->position(), Vector2(2, 2));
}

TEST_F(MoveObjectTest, ShiftDragLeavesCopiesWhereTheSelectionStood)
{
    HomeObject* object = addObject({2, 2});
    HomePillar* pillar = addPillar({4, 2});
    editor->selectEntities(std::vector<HomeEntityBase*>{object, pillar}, false);
    const size_t entities = doc()->entities().size();
    dragPixels({2, 2}, {{70, -70}}, Qt::ShiftModifier);

    ASSERT_EQ(doc()->entities().size(), entities + 2);
    // Copies are appended to the entity list in the order of the selection, so the first new index
    // holds the object's copy and the next one the pillar's.
    auto* objectCopy = dynamic_cast<HomeObject*>(doc()->entities()[entities]);
    auto* pillarCopy = dynamic_cast<HomePillar*>(doc()->entities()[entities + 1]);
    ASSERT_TRUE(objectCopy && pillarCopy);
    expectNear(objectCopy->position(), Vector2(2, 2));
    expectNear(pillarCopy->position(), Vector2(4, 2));
    expectNear(object->position(), Vector2(3, 3));
    expectNear(pillar->position(), Vector2(5, 3));
    EXPECT_EQ(commands.undoCount(), 1);

    // The move and both copies form one step. Undo ends the copies without freeing them: the same
    // pointers are read afterwards, and redo brings the same objects back to life.
    commands.undo();
    EXPECT_FALSE(objectCopy->isAlive());
    EXPECT_FALSE(pillarCopy->isAlive());
    expectNear(object->position(), Vector2(2, 2));
    commands.redo();
    EXPECT_TRUE(objectCopy->isAlive());
    expectNear(object->position(), Vector2(3, 3));
}

// A copy is weighed before any of it is made: one the design cannot hold is refused at the
// press, with its reason told once, and nothing is made, moved or recorded; one that fits is
// made. Pillars of 100 m weigh over 10,000 units each, so a few reach the limit.
TEST_F(MoveObjectTest, ACopyTheDesignCannotHoldIsRefusedAtThePress)
{
    struct Case {
        // Large pillars besides the one copied. With 12 the copy would be the 14th and fits; with
        // 13 it would be the 15th and goes over the limit.
        int others;
        bool refused;
    };
    for (const Case& c : {Case{12, false}, Case{13, true}}) {
        SCOPED_TRACE(c.others);
        doc()->clear();
        doc()->createDefaults();
        for (int i = 0; i < c.others; ++i)
            addPillar({200.0f * float(i + 1), 0}, {100, 100});
        HomePillar* copied = addPillar({2, 2}, {100, 100});
        editor->selectEntity(copied, false);
        const std::size_t before = doc()->entities().size();
        int added = 0;
        std::vector<DesignLimit> told;
        // Declared after added and told, so it is destroyed before them, as its lambdas hold
        // references to both. The connections are made once the pillars stand, so that only the
        // copy is counted.
        SignalSaferGroup listening;
        listening.connectFunction(doc()->entityAdded, [&added](HomeDocument*, HomeEntityBase*) { ++added; });
        listening.connectFunction(doc()->weight().refused, [&told](DesignLimit limit) { told.push_back(limit); });

        driver->move({2, 2}, Qt::ShiftModifier);
        driver->press({2, 2}, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(added, c.refused ? 0 : 1) << "at the press";
        const QPoint start = driver->pixelAt({2, 2});
        driver->movePixel(start + QPoint(70, -70), Qt::ShiftModifier);
        releasePixel(start + QPoint(70, -70), Qt::ShiftModifier);

        EXPECT_EQ(doc()->entities().size(), before + (c.refused ? 0 : 1));
        // The moves and the release after a refused press must not tell the reason again, hence
        // exactly one entry.
        EXPECT_EQ(told, c.refused ? std::vector<DesignLimit>{DesignLimit::Entities} : std::vector<DesignLimit>{});
        expectNear(copied->position(), c.refused ? Vector2(2, 2) : Vector2(3, 3));
        EXPECT_EQ(commands.undoCount(), c.refused ? 0 : 1);
        // A case that fits leaves its step on the undo list, and the next case counts from zero.
        commands.clear();
    }
}

TEST_F(MoveObjectTest, ArrowKeysNudgeBySevenScreenPixels)
{
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    // At 200 percent one metre takes 140 pixels, so a nudge of 7 pixels is 7 / 140 = 0.05 m, and
    // with Ctrl a nudge of one pixel is 1 / 140 m.
    view()->setZoomPercent(200);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        Vector2 step;
    } cases[] = {
        {Qt::Key_Up, {}, {0, 0.05f}},
        {Qt::Key_Left, {}, {-0.05f, 0}},
        {Qt::Key_Down, Qt::ControlModifier, {0, -1.0f / 140}},
        {Qt::Key_Right, Qt::ControlModifier, {1.0f / 140, 0}},
    };
    int steps = 0;
    for (const Case& c : cases) {
        const Vector2 before = object->position();
        driver->keyPress(c.key, c.modifiers);
        expectNear(object->position(), before + c.step, 1e-6f);
        EXPECT_EQ(commands.undoCount(), ++steps) << "one step per key press";
    }
    // One undo for each row of the table above; a row added there needs another one here.
    commands.undo();
    commands.undo();
    commands.undo();
    commands.undo();
    expectNear(object->position(), Vector2(2, 2), 1e-6f);
}

TEST_F(MoveObjectTest, AnEntityThatCannotMoveRefusesDragsAndArrows)
{
    HomeWall* wall = PlanSamples::addWall({0, 4}, {6, 4});
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    // One entity that cannot move holds back the whole selection, so the object stays put as well,
    // though it could move alone.
    clickAt({3, 4}, Qt::ControlModifier);
    ASSERT_EQ(selected(), (std::vector<HomeEntityBase*>{object, wall}));

    driver->keyPress(Qt::Key_Up);
    expectNear(object->position(), Vector2(2, 2));

    pressAt({2, 2});
    EXPECT_FALSE(tool->moveObject()->isDragging());
    // The press refuses the drag silently. The notice waits for a move, so a plain click on such a
    // selection does not bring it up.
    EXPECT_EQ(notices(), 0);
    moveBy({2, 2}, {50, -50});
    EXPECT_EQ(notices(), 1) << "the first move shows the notice";
    moveBy({2, 2}, {60, -60});
    EXPECT_EQ(notices(), 1);
    releasePixel(driver->pixelAt({2, 2}) + QPoint(60, -60));
    expectNear(object->position(), Vector2(2, 2));
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_EQ(selected().size(), 2u);
}

TEST_F(MoveObjectTest, DocumentClearedDuringADragLeavesNothingBehind)
{
    addObject({2, 2});
    clickAt({2, 2});
    pressAt({2, 2});
    moveBy({2, 2}, {40, -40});
    doc()->clear();
    EXPECT_TRUE(selected().empty());
    // The dragged object left the document with the button still down. The late move and release
    // must find no drag to continue and record nothing.
    moveBy({2, 2}, {50, -50});
    releasePixel(driver->pixelAt({2, 2}) + QPoint(50, -50));
    EXPECT_FALSE(tool->moveObject()->isDragging());
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_FALSE(guide()->isVisible());
}
