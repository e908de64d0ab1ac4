/*
 * Covers choosing entities in the plan by click, Ctrl click and rubber band, along with hovering,
 * the filter mask and leaving the tool. Input goes through the simulated mouse, and results are
 * read from the object editor, which holds the selection and announces its changes. A press on
 * empty plan starts a band, and the release decides from the band's size whether it selects.
 * Objects here are 1 m by 0.5 m, and 70 pixels make a metre.
 */
#include "PlanSamples.h"
#include "SelectToolFixture.h"

#include "plan2d/tools/RectSelectHandler.h"

using SelectionToolsTest = SelectToolFixture;

TEST_F(SelectionToolsTest, ClickSelectsAndAnnouncesThePress)
{
    HomeObject* a = addObject({1, 1});
    std::vector<HomeEntityBase*> pressed;
    editor->entityPressed.connect([&](HomeEntityBase* e, QMouseEvent*, IView2D*) { pressed.push_back(e); });

    clickAt({1, 1});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a}));
    EXPECT_EQ(pressed, (std::vector<HomeEntityBase*>{a}));

    // Still inside the object, which reaches 0.5 to each side and 0.25 up and down from (1, 1).
    clickAt({1.2f, 1.1f});
    EXPECT_EQ(pressed.size(), 1u) << "a press on a selected entity passes on to the move tool";
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a}));

    clickAt({6, 6});
    EXPECT_TRUE(selected().empty()) << "a click on empty plan empties the selection";
    EXPECT_EQ(commands.undoCount(), 0) << "clicks record nothing";
}

TEST_F(SelectionToolsTest, CtrlTogglesOnlyWithCtrlAlone)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    clickAt({1, 1});
    clickAt({3, 1}, Qt::ControlModifier);
    // The list keeps the order in which entities were selected, and the comparison depends on it.
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a, b}));

    clickAt({1, 1}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b}));

    clickAt({6, 6}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b})) << "Ctrl on empty plan keeps the selection";

    clickAt({1, 1}, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a})) << "Ctrl+Shift is a plain click";
}

TEST_F(SelectionToolsTest, RightPressIsTakenAndChangesNothing)
{
    HomeObject* a = addObject({1, 1});
    addObject({3, 1});
    clickAt({1, 1});
    driver->move({3, 1});
    // Once over another object and once over empty plan: a left click would replace the selection
    // at the first and empty it at the second.
    driver->click({3, 1}, Qt::RightButton);
    driver->click({6, 6}, Qt::RightButton);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a}));
}

TEST_F(SelectionToolsTest, BandSelectsWhatItOverlaps)
{
    HomeObject* a = addObject({1, 1});
    // The object covers x 0.5 to 1.5 and y 0.75 to 1.25. Dragging 60 pixels right and down ends
    // near (1.26, 0.54), which covers only part of it, so overlap is enough and full enclosure is
    // not needed.
    const Vector2 start(0.4f, 1.4f); // empty plan above left of the object
    dragPixels(start, {{-60, 60}});
    EXPECT_TRUE(selected().empty()) << "a band away from the object";
    dragPixels(start, {{30, 30}, {60, 60}});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a})) << "a band that overlaps a corner of it";
}

TEST_F(SelectionToolsTest, BandSmallerThanFivePixelsIsAClick)
{
    addObject({1, 1});
    const Vector2 start(0.4f, 1.4f);
    // One side of five pixels or more makes a band, so 4 by 10 counts and 4 by 4 does not; the
    // sign of the drag is irrelevant. None of these bands reaches the object, and an announcement
    // comes even when the selection stays empty, so the count alone tells band from click.
    struct Case {
        QPoint drag;
        int announcements; // the press always empties; a band also selects
    } cases[] = {{{4, 10}, 2}, {{10, 4}, 2}, {{4, 4}, 1}, {{-4, -4}, 1}};
    for (const Case& c : cases) {
        selectionChanges = 0;
        dragPixels(start, {c.drag});
        EXPECT_EQ(selectionChanges, c.announcements) << c.drag.x() << "," << c.drag.y();
    }
    EXPECT_FALSE(tool->rectSelect()->band()->isVisible());
}

TEST_F(SelectionToolsTest, BandWithCtrlAddsToTheKeptSelection)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    HomeObject* c = addObject({5, 1});
    clickAt({1, 1});

    // Over b only.
    dragPixels({2.3f, 1.5f}, {{100, 70}}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{a, b}));

    // Ctrl+Shift: the press empties, the release still adds.
    dragPixels({4.3f, 1.5f}, {{100, 70}}, Qt::ControlModifier | Qt::ShiftModifier);
    // The press has already dropped a and b, so adding to the selection leaves c alone.
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{c}));

    dragPixels({2.3f, 1.5f}, {{100, 70}});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{b}));
}

TEST_F(SelectionToolsTest, BandShowsWhileDragging)
{
    const Vector2 start(0.4f, 1.4f);
    driver->move(start);
    driver->press(start);
    EXPECT_TRUE(tool->rectSelect()->isDragging());
    QGraphicsRectItem* band = tool->rectSelect()->band();
    EXPECT_FALSE(band->isVisible()) << "not before the pointer moves";
    driver->movePixel(driver->pixelAt(start) + QPoint(20, 10));
    EXPECT_TRUE(band->isVisible());
    // One pixel is one scene unit in this view, so the pixel offset reads back as the band's size.
    EXPECT_EQ(band->rect().size(), QSizeF(20, 10));
    EXPECT_EQ(band->zValue(), 9999);
    releasePixel(driver->pixelAt(start) + QPoint(20, 10));
    EXPECT_FALSE(band->isVisible());
}

TEST_F(SelectionToolsTest, FilterLimitsClicksButAnyEntityStopsTheBand)
{
    HomeWall* wall = PlanSamples::addWall({0, 3}, {6, 3});
    addObject({1, 1});
    // Clears bit 0 and leaves the other kinds selectable.
    editor->setFilterMask(~1); // no walls
    clickAt({1, 1});
    ASSERT_EQ(selected().size(), 1u);

    // The press lands on the filtered wall. It cannot be selected, but it still counts as
    // something under the pointer, so no band starts, while the earlier selection is emptied as on
    // empty plan.
    dragPixels({3, 3}, {{0, 100}});
    EXPECT_FALSE(tool->rectSelect()->isDragging());
    EXPECT_TRUE(selected().empty()) << "the click selection found nothing through the filter";
    EXPECT_FALSE(editor->isSelected(wall));
}

TEST_F(SelectionToolsTest, HoverFollowsTheCursorExceptDuringADrag)
{
    HomeObject* a = addObject({1, 1});
    HomeObject* b = addObject({3, 1});
    driver->move({1, 1});
    EXPECT_EQ(editor->hoveredEntity(), a);

    // Sends the editor's drag signal by hand, so the hover is tested without a real drag. Ending
    // it does not refresh the hover; the next move does.
    editor->transforming.emit(true);
    driver->move({3, 1});
    EXPECT_EQ(editor->hoveredEntity(), a) << "the hover stays during a drag";
    editor->transforming.emit(false);
    driver->move({3, 1});
    EXPECT_EQ(editor->hoveredEntity(), b);
}

TEST_F(SelectionToolsTest, LeavingTheSelectToolEmptiesTheSelection)
{
    addObject({1, 1});
    clickAt({1, 1});
    ASSERT_FALSE(selected().empty());
    // Removing the handlers is what leaves the tool, and it must clear the hover and the entity
    // shown in the properties too, not just the selection.
    viewService.clearHandlers();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(editor->hoveredEntity(), nullptr);
    EXPECT_EQ(properties.shown, nullptr);
}
