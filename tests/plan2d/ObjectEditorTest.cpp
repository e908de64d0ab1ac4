/*
 * Drives the plan view with simulated input or calls the object editor directly, then checks the
 * selection, its frames and axes, the hover frame, the property popup and the undo stack.
 * Selection order matters throughout: it decides which record carries the axes and how entities
 * stack. Plan positions are in metres and scene positions are 70 units to the metre, so an object
 * at (1, 1) sits at scene (70, 70). Tests that count selection changes zero the fixture's counter
 * after their setup, because selecting raises it too.
 */
#include "SelectToolFixture.h"

#include "document/home/HomeDesignLayer.h"
#include "foundation/CreateEntityCommand.h"
#include "plan2d/QOpTip.h"
#include "plan2d/QUnMoveNotice.h"
#include "plan2d/SelectionFrames.h"
#include "plan2d/items/QGraphicsArrow.h"

#include <QCoreApplication>
#include <QPen>

using ObjectEditorTest = SelectToolFixture;

TEST_F(ObjectEditorTest, OnlyTheRecordThatStartedTheSelectionHasAxes)
{
    HomeObject* a = addObject({1, 1}, 90);
    HomeObject* b = addObject({3, 1});
    clickAt({1, 1});
    clickAt({3, 1}, Qt::ControlModifier);
    // An assertion rather than an expectation, since the lines below index both records.
    ASSERT_EQ(selected(), (std::vector<HomeEntityBase*>{a, b}));

    const IObjectEditor::Selection& records = editor->selection();
    ASSERT_NE(records[0]->axes(), nullptr);
    EXPECT_EQ(records[1]->axes(), nullptr);
    QGraphicsArrow* red = records[0]->axes();
    EXPECT_EQ(red->zValue(), IObjectEditor::kAxesZ);
    EXPECT_EQ(red->pos(), QPointF(70, 70));
    EXPECT_NEAR(red->rotation(), 90, 1e-3) << "the red arrow follows the entity's x axis";
    EXPECT_EQ(red->color(), QColor(255, 0, 0, 255));

    const SelectionFrames* frames = editor->frames();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->zValue(), IObjectEditor::kFrameZ);
    EXPECT_EQ(frames->pen().color(), QColor(0, 153, 255, 255));
    // The default object is 70 by 35 units. Its top moves from -17.5 to -18 and the size grows to
    // 71 by 36, while the left edge stays at -35.
    EXPECT_EQ(frames->pen().widthF(), 2.0);
    // Around the entity's bounds, half a unit up and one wider and taller.
    EXPECT_EQ(frames->frameOf(records[1]).boundingRect(), QRectF(210 - 35, 70 - 18, 71, 36));
    // Turned with its entity.
    EXPECT_EQ(frames->frameOf(records[0]).boundingRect().toAlignedRect(), QRect(70 - 18, 70 - 35, 36, 71));

    // The frame follows the entity.
    b->setPosition(Vector2(4, 1));
    EXPECT_EQ(frames->frameOf(records[1]).boundingRect(), QRectF(280 - 35, 70 - 18, 71, 36));
    EXPECT_TRUE(frames->boundingRect().contains(frames->frameOf(records[1]).boundingRect()));

    // Ctrl-clicking a selected entity takes it out, so b moves up to index 0 but stays without
    // axes.
    clickAt({1, 1}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b}));
    EXPECT_EQ(editor->selection()[0]->axes(), nullptr) << "the axes are not passed on";
}

TEST_F(ObjectEditorTest, SelectEntitiesAddsEachEntityOnce)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    editor->selectEntity(a, false);
    // With true the list is added to the selection. The a already there, the second b and the null
    // are all skipped, and a keeps its first place.
    editor->selectEntities(std::vector<HomeEntityBase*>{b, a, b, nullptr}, true);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a, b}));
    EXPECT_EQ(editor->frames()->count(), 2u);
}

TEST_F(ObjectEditorTest, DeleteKeyRemovesTwoEntitiesAsOneUndoStep)
{
    HomeObject* a = addObject({1, 1});
    HomePillar* b = addPillar({3, 1});
    clickAt({1, 1});
    clickAt({3, 1}, Qt::ControlModifier);
    selectionChanges = 0;

    driver->keyPress(Qt::Key_Delete);
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
    EXPECT_TRUE(selected().empty());
    // Two entities go, but listeners hear of it once.
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(properties.shown, nullptr);

    commands.undo();
    EXPECT_TRUE(a->isAlive());
    EXPECT_TRUE(b->isAlive());
    EXPECT_TRUE(selected().empty()) << "undo does not select them again";
    commands.redo();
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());

    driver->keyPress(Qt::Key_Delete);
    EXPECT_EQ(commands.undoCount(), 1) << "an empty selection deletes nothing";
}

TEST_F(ObjectEditorTest, UndoOfACreationLeavesTheSelection)
{
    HomeObject* a = addObject({1, 1});
    // The entity already exists in the plan; pushing its creation gives undo something to take
    // back.
    commands.push(new CreateEntityCommand(a, false));
    clickAt({1, 1});
    selectionChanges = 0;
    commands.undo();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(selectionChanges, 1);
}

TEST_F(ObjectEditorTest, BackAndFrontStackInSelectionOrderAsOneStep)
{
    HomeObject* low = addObject({5, 5});
    low->setZOffset(-1);
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    b->setZOffset(0.5f);
    editor->selectEntities(std::vector<HomeEntityBase*>{a, b}, false);

    editor->sendSelectionToBack();
    // The step of 1e-6 is taken in double from the lowest offset, low's -1, and then rounded to
    // float. At this magnitude a float still resolves it, so a ends just below low.
    EXPECT_EQ(a->zOffset(), static_cast<float>(-1.0 - 1e-6));
    // b is placed after a and measured from a's stored float, so the last selected ends up lowest.
    EXPECT_EQ(b->zOffset(), static_cast<float>(static_cast<double>(a->zOffset()) - 1e-6));
    EXPECT_LT(b->zOffset(), a->zOffset());
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(a->zOffset(), 0.0f);
    EXPECT_EQ(b->zOffset(), 0.5f);

    editor->bringSelectionToFront();
    // The highest offset is b's own 0.5, so the selected entities count when the limit is found. a
    // goes just above it and b above a.
    EXPECT_EQ(a->zOffset(), static_cast<float>(0.5 + 1e-6));
    EXPECT_GT(b->zOffset(), a->zOffset());
    EXPECT_EQ(commands.undoCount(), 1) << "the undone step is replaced";

    // The front one is picked where they overlap.
    HomeObject* c = addObject({1.2f, 1});
    // a spans x 0.5 to 1.5 and c spans 0.7 to 1.7, so x = 1.1 lies in both. a wins with its offset
    // just over 0.5 against c's 0.
    EXPECT_EQ(pickSet.pick(Vector2(1.1f, 1), -1), a);
    editor->selectEntity(a, false);
    editor->sendSelectionToBack();
    EXPECT_EQ(pickSet.pick(Vector2(1.1f, 1), -1), c);

    editor->selectEntity(nullptr, false);
    editor->sendSelectionToBack();
    // The two steps are the move to the front and a's move to the back.
    EXPECT_EQ(commands.undoCount(), 2) << "an empty selection records nothing";
}

TEST_F(ObjectEditorTest, PropertyPopupOnlyForASingleEntity)
{
    HomeObject* a = addObject({1, 1});
    addObject({3, 1});
    clickAt({1, 1});
    EXPECT_EQ(properties.shown, a);
    // Beside the lower right corner of the entity's box (the view's frame may shift it).
    const QPoint corner = driver->viewport()->mapToGlobal(driver->pixelAt({1.5f, 0.75f}));
    EXPECT_LE((properties.point - corner).manhattanLength(), 4);

    clickAt({3, 1}, Qt::ControlModifier);
    EXPECT_EQ(properties.shown, nullptr);
}

TEST_F(ObjectEditorTest, PropertyPopupStaysBelowTheTopOfTheView)
{
    // An entity whose lower edge lies above the view.
    HomeObject* a = addObject({0, 0});
    const Vector2 top = Vector2(view()->QGraphicsView::mapToScene(QPoint(400, 0))) * (1.0f / 70);
    // The centre is put 2 m above the view's top edge, which leaves the lower edge 1.75 m above
    // it. A popup placed at that corner would be out of view, so its height is held at the
    // minimum.
    a->setPosition(Vector2(top.x, top.y + 2));
    editor->selectEntity(a, false);
    EXPECT_EQ(properties.shown, a);
    EXPECT_EQ(properties.point.y(), view()->mapToGlobal(QPoint(0, IObjectEditor::kPopupMinY)).y());
}

TEST_F(ObjectEditorTest, FramesFadeWhileATransformRuns)
{
    addObject({1, 1});
    addObject({3, 3});
    clickAt({1, 1});
    // Hovers the object that is not selected, so that a visible hover frame exists for the
    // transform to hide.
    driver->move({3, 3});
    ASSERT_TRUE(editor->hoverFrame()->isVisible());

    // The signal is raised by hand; no tool or drag is needed to fade the frames.
    editor->transforming.emit(true);
    const SelectionFrames* frames = editor->frames();
    EXPECT_NEAR(frames->pen().color().alphaF(), 0.2, 1e-2);
    EXPECT_FALSE(editor->hoverFrame()->isVisible());
    EXPECT_EQ(editor->selection()[0]->axes()->color().alpha(), 255);
    editor->transforming.emit(false);
    EXPECT_EQ(frames->pen().color().alpha(), 255);
}

TEST_F(ObjectEditorTest, HoverFrameRoundsOutward)
{
    HomeObject* a = addObject({1, 1});
    a->setSymbolSize(Vector2(1005, 500)); // 70.35 scene units wide
    driver->move({1, 1});
    QGraphicsRectItem* hover = editor->hoverFrame();
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(editor->hoveredEntity(), a);
    EXPECT_EQ(hover->zValue(), IObjectEditor::kHoverZ);
    EXPECT_EQ(hover->pen().color(), QColor(255, 0, 0, 255));
    const QRectF r = hover->rect();
    // The left edge is -35.175, which rounds down to -36 and then moves half a unit to -36.5.
    EXPECT_FLOAT_EQ(r.x(), std::floor(-0.5025f * 70) - 0.5f);
    // 70.35 rounds up to 72 with the extra unit, so the frame reaches from -36.5 to 35.5 and
    // encloses the object's right edge at 35.175.
    EXPECT_FLOAT_EQ(r.width(), std::ceil(1.005f * 70) + 1);
    EXPECT_FLOAT_EQ(r.height(), 35);

    driver->move({8, 8});
    EXPECT_EQ(editor->hoveredEntity(), nullptr);
    EXPECT_FALSE(hover->isVisible());
}

TEST_F(ObjectEditorTest, NoticeBlinksSixteenTimesThenGoes)
{
    HomeObject* a = addObject({1, 1});
    auto* notice = new QUnMoveNotice(scene(), a->bounds(), QStringLiteral("对象不支持此操作"));
    QGraphicsRectItem* frame = notice->noticeFrame();
    EXPECT_EQ(frame->zValue(), QUnMoveNotice::kZValue);
    EXPECT_EQ(frame->rect(), QRectF(-35, -18, 71, 36));
    EXPECT_TRUE(notice->noticeTip()->isVisible());
    EXPECT_EQ(notice->noticeTip()->tipText(), QStringLiteral("对象不支持此操作"));
    // The tip hangs 10 units below the lower left corner of the bounds, plan (0.5, 0.75).
    EXPECT_EQ(notice->noticeTip()->pos(), QPointF(35, 52.5 - 10));

    // The notice deletes itself, so a guarded pointer is used to see it go.
    QPointer<QUnMoveNotice> guard(notice);
    // Ticks are called directly instead of waiting for a timer. Odd ticks hide the frame and even
    // ones show it; the last tick is left for below.
    for (int tick = 1; tick < QUnMoveNotice::kTicks; ++tick) {
        notice->onTimeout();
        EXPECT_EQ(frame->isVisible(), tick % 2 == 0) << tick;
    }
    const int before = scene()->items().size();
    notice->onTimeout();
    EXPECT_EQ(scene()->items().size(), before - 3) << "frame, tip and the tip's text";
    // Deferred deletion needs an event loop, which the test does not run, so the pending deletions
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ObjectEditorTest, SelectionLetsGoOfEntitiesThatEnd)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    editor->selectEntities(std::vector<HomeEntityBase*>{a, b}, false);
    // Makes a hovered as well as selected, so its end has to clear both.
    driver->move({1, 1});
    selectionChanges = 0;

    a->destroy();
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b}));
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(editor->hoveredEntity(), nullptr);
    EXPECT_FALSE(editor->hoverFrame()->isVisible());
    // With b left alone the selection is single again, so the popup opens for it.
    EXPECT_EQ(properties.shown, b);
}

TEST_F(ObjectEditorTest, ClearingTheDocumentEmptiesASelectionMadeOutsideTheSelectTool)
{
    // Without handlers no tool can react to the clearing, so the editor has to empty its selection
    // itself.
    viewService.clearHandlers();
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    editor->selectEntities(std::vector<HomeEntityBase*>{a, b}, false); // as the layer manager does

    doc()->clear();
    EXPECT_TRUE(editor->selection().empty());
    EXPECT_EQ(editor->frames()->count(), 0u) << "the frames went with the records";

    doc()->createDefaults();
    HomeObject* c = addObject({1, 1});
    editor->selectEntity(c, true);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{c}));
    // Here only the reset signal is raised and the document is not cleared, so the signal alone
    // must empty the selection.
    documentReset.emit();
    EXPECT_TRUE(editor->selection().empty());
    EXPECT_EQ(properties.shown, nullptr);
}

// A frame around what the plan no longer shows would be all that is left of it there.
TEST_F(ObjectEditorTest, WhatThePlanStopsShowingLeavesTheSelection)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    // A layer of its own keeps b shown when a's layer is hidden below.
    b->setLayerId(100);
    ASSERT_NE(a->layerId(), b->layerId());
    editor->selectEntities(std::vector<HomeEntityBase*>{a, b}, false);
    driver->move({1, 1});
    ASSERT_EQ(editor->hoveredEntity(), a);
    selectionChanges = 0;

    // Hidden in 3D, it still shows in the plan.
    a->setVisible(false, true);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a, b}));
    EXPECT_EQ(selectionChanges, 0);

    // Hides the layer in the plan, not a itself; a must leave the selection although its own plan
    // visibility never changed.
    doc()->findLayer(a->layerId())->setVisible(false, false);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b}));
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(editor->frames()->count(), 1u) << "its frame went with it";
    EXPECT_EQ(editor->hoveredEntity(), nullptr);
    EXPECT_FALSE(editor->hoverFrame()->isVisible());
    EXPECT_EQ(properties.shown, b);
}
