/*
 * Drives the profile view with mouse and keys at scene positions, then reads back the working
 * curve, drag mode, undo count and graphics items. The mouse reaches whole pixels only, so
 * expected positions pass through sceneAt() wherever rounding matters. The target given to edit()
 * keeps its values while the working curve changes, which makes it the expected state after an
 * undo. The last test looks at the rendered editor instead of its items.
 */
#include "ProfileEditorFixture.h"
#include "support/PictureInk.h"
#include "ui/PanelFixture.h"

#include "ui_QBezierCurveEditor.h"

#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

namespace {

using BezierEditViewTest = ProfileEditorFixture;

QColor penColour(const QGraphicsRectItem* item)
{
    return item->pen().color();
}

} // namespace

TEST_F(BezierEditViewTest, ClicksOnEmptySpaceAppendPointsAndUndoRedoFollowThem)
{
    click({1, 1});
    ASSERT_EQ(pointCount(), 1);
    expectNear(point(0)->position, sceneAt({1, 1}));
    EXPECT_EQ(view->selectedIndex(), 0);
    // A single point makes no segment, so the path stays hidden until the second click.
    EXPECT_FALSE(view->curvePath()->isVisible());
    EXPECT_EQ(view->pointMarkers().size(), 1u);

    click({3, 2});
    ASSERT_EQ(pointCount(), 2);
    EXPECT_TRUE(view->curvePath()->isVisible());
    EXPECT_EQ(view->pointMarkers().size(), 2u);
    EXPECT_EQ(view->history().undoCount(), 2);

    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(pointCount(), 1);
    EXPECT_EQ(view->pointMarkers().size(), 1u);
    // Undo drops the selection, which could otherwise refer to the point just taken away.
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_FALSE(view->curvePath()->isVisible());

    key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(pointCount(), 2);
    expectNear(point(1)->position, sceneAt({3, 2}));
    EXPECT_EQ(view->pointMarkers().size(), 2u);
}

TEST_F(BezierEditViewTest, APressOnASegmentInsertsThereAndTheDragPullsMirroredHandles)
{
    edit({{{0, 0}, {}, {}}, {{4, 0}, {}, {}}});
    // (2, 0) lies midway on the segment, so the new point takes index 1 and the old end moves to
    // index 2.
    press({2, 0});
    ASSERT_EQ(pointCount(), 3);
    EXPECT_EQ(view->selectedIndex(), 1);
    const QPointF inserted = sceneAt({2, 0});
    expectNear(point(1)->position, inserted);
    EXPECT_EQ(view->pointMarkers().size(), 3u);
    EXPECT_TRUE(view->handleMarker(0)->isVisible());

    moveTo({3, 1});
    // Handles are offsets from their point: a pull from (2, 0) to (3, 1) gives about (1, 1) for
    // handle1 and (-1, -1) for handle0.
    const QPointF pulled = sceneAt({3, 1}) - inserted;
    expectNear(point(1)->handle1, pulled);
    expectNear(point(1)->handle0, -pulled);
    release({3, 1});
    EXPECT_EQ(view->dragMode(), QBezierEditView::DragMode::Idle);

    // The insertion was recorded at the press, the pull belongs to it.
    EXPECT_EQ(view->history().undoCount(), 1);
    // One undo has to take back both the insertion and the pull.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(valuesOf(working()), valuesOf(target.get()));
}

// Shift, which window managers leave to the window, or Alt, where the window manager does not
// take Alt with a drag for moving the window itself.
const Qt::KeyboardModifier kPullKeys[] = {Qt::ShiftModifier, Qt::AltModifier};

TEST_F(BezierEditViewTest, AShiftOrAltPressOnAPointZeroesItsHandlesAndPullsThemOut)
{
    for (const Qt::KeyboardModifier pull : kPullKeys) {
        SCOPED_TRACE(pull == Qt::ShiftModifier ? "Shift" : "Alt");
        edit({{{0, 0}, {}, {}}, {{2, 2}, {-1, 0}, {1, 0}}, {{4, 0}, {}, {}}});
        press({2, 2}, pull);
        EXPECT_EQ(view->selectedIndex(), 1);
        EXPECT_EQ(view->dragMode(), QBezierEditView::DragMode::PullHandles);
        EXPECT_EQ(point(1)->handle0, Vector2(0, 0));
        EXPECT_EQ(point(1)->handle1, Vector2(0, 0));

        // This move carries no modifier: the mode chosen at the press stays in force for the whole
        // drag.
        moveTo({2, 3});
        expectNear(point(1)->handle1, sceneAt({2, 3}) - QPointF(2, 2));
        expectNear(point(1)->handle0, QPointF(2, 2) - sceneAt({2, 3}));
        release({2, 3});
        EXPECT_EQ(view->history().undoCount(), 1);
        // Undo must bring back the handles from before the press, (-1, 0) and (1, 0), not the
        // zeros it set.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(valuesOf(working()), valuesOf(target.get()));
    }
}

TEST_F(BezierEditViewTest, AHandleDragMovesOneHandleAndWithShiftOrAltTurnsTheOtherOppositeKeepingItsLength)
{
    for (const Qt::KeyboardModifier pull : kPullKeys) {
        SCOPED_TRACE(pull == Qt::ShiftModifier ? "Shift" : "Alt");
        // The handles differ in length, 1 and 2, so keeping the other's length can be told apart
        // from mirroring the dragged one.
        edit({{{0, 0}, {}, {}}, {{2, 2}, {-1, 0}, {2, 0}}, {{6, 0}, {}, {}}});
        click({2, 2});
        ASSERT_EQ(view->selectedIndex(), 1);

        // The point at (2, 2) plus its handle1 offset (2, 0) puts the grip at (4, 2).
        press({4, 2});
        EXPECT_EQ(view->dragMode(), QBezierEditView::DragMode::MoveHandle);
        moveTo({4, 3});
        // The mouse travel is added to the offset the handle had at the press, so the pixel
        // rounding of the grab itself does not shift it.
        expectNear(point(1)->handle1, QPointF(2, 0) + (sceneAt({4, 3}) - sceneAt({4, 2})));
        EXPECT_EQ(point(1)->handle0, Vector2(-1, 0));

        // Here the modifier acts during the move: the same drag that left handle0 alone now turns
        // it as well.
        moveTo({4, 4}, pull);
        const Vector2 dragged = point(1)->handle1;
        expectNear(dragged, QPointF(2, 0) + (sceneAt({4, 4}) - sceneAt({4, 2})));
        const Vector2 other = point(1)->handle0;
        EXPECT_NEAR(other.length(), 1.0f, 1e-5f);
        // A zero cross product means the handles are parallel, and the negative dot product below
        // means they point apart. With (2, 2) dragged, the other becomes about (-0.71, -0.71):
        // cross 0, dot about -2.8.
        EXPECT_NEAR(other.x * dragged.y - other.y * dragged.x, 0.0f, 1e-4f);
        EXPECT_LT(other.dotProduct(dragged), 0.0f);
        release({4, 4});
        EXPECT_EQ(view->history().undoCount(), 1);
    }
}

// A press and release on one pixel, on a point, a handle or with Alt, is no edit worth a step.
TEST_F(BezierEditViewTest, APressAndReleaseOnOnePixelRecordsNothing)
{
    edit({{{0, 0}, {}, {}}, {{2, 2}, {-1, 0}, {1.5, 0}}});
    const struct {
        QPointF at;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{{2, 2}, Qt::NoModifier}, {{3.5, 2}, Qt::NoModifier}, {{0, 0}, Qt::AltModifier}};
    // (3.5, 2) is the tip of handle1, 2 + 1.5. The Alt press falls on a point whose handles are
    // already zero, so zeroing them changes nothing. The drag mode is checked in between to show
    // that each press did start a drag.
    for (const auto& p : presses) {
        press(p.at, p.modifiers);
        EXPECT_NE(view->dragMode(), QBezierEditView::DragMode::Idle);
        release(p.at);
        EXPECT_EQ(view->dragMode(), QBezierEditView::DragMode::Idle);
        EXPECT_EQ(view->history().undoCount(), 0);
    }
    EXPECT_EQ(pointCount(), 2);
}

// Another button's release ends the drag; the moved point must still be one undo away.
TEST_F(BezierEditViewTest, ADragEndedByAnotherButtonIsStillRecorded)
{
    edit({{{0, 0}, {}, {}}, {{2, 2}, {}, {}}});
    press({2, 2});
    moveTo({3, 3});
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pixel({3, 3}));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pixel({3, 3}));
    EXPECT_EQ(view->dragMode(), QBezierEditView::DragMode::Idle);
    // The left button comes up after the drag has already ended, and this must not record a second
    // step.
    release({3, 3});
    EXPECT_EQ(view->history().undoCount(), 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(valuesOf(working()), valuesOf(target.get()));
}

TEST_F(BezierEditViewTest, DeleteRemovesOnlyASelectedPoint)
{
    edit({{{0, 0}, {}, {}}, {{2, 2}, {}, {}}, {{4, 0}, {}, {}}});
    key(Qt::Key_Delete);
    EXPECT_EQ(pointCount(), 3);
    EXPECT_EQ(view->history().undoCount(), 0);

    click({2, 2});
    key(Qt::Key_Delete);
    ASSERT_EQ(pointCount(), 2);
    // The former third point has moved up to index 1.
    EXPECT_EQ(point(1)->position, Vector2(4, 0));
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_EQ(view->pointMarkers().size(), 2u);
    EXPECT_FALSE(view->handleMarker(0)->isVisible());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(valuesOf(working()), valuesOf(target.get()));
}

TEST_F(BezierEditViewTest, MarkersShowHoverSelectionAndTheRest)
{
    edit({{{0, 0}, {}, {}}, {{2, 2}, {}, {}}, {{4, 0}, {}, {}}});
    click({0, 0});
    // A move without a button is plain hovering: point 2 takes the hover colour while point 0
    // keeps the selected one.
    moveTo({4, 0}, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(penColour(view->pointMarkers()[0]), QBezierEditView::selectedColor());
    EXPECT_EQ(penColour(view->pointMarkers()[1]), QBezierEditView::normalColor());
    EXPECT_EQ(penColour(view->pointMarkers()[2]), QBezierEditView::hoverColor());

    moveTo({6, 6}, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(penColour(view->pointMarkers()[2]), QBezierEditView::normalColor());
    // Past the last point the preview shows the segment a click would add.
    EXPECT_TRUE(view->previewPath()->isVisible());

    moveTo({2, 2}, Qt::AltModifier, Qt::NoButton);
    EXPECT_TRUE(view->cursorLabel()->isVisible());
    EXPECT_EQ(view->cursorLabel()->text(), QString(QChar(0x2227)));
}

TEST_F(BezierEditViewTest, HitTestPrefersHandleOneAndTheLastPoint)
{
    // Point 1 lies within point 0's pick square; the selected point 2 has both handles at
    // one place, away from every point; the segment from point 1 to point 2 passes (2.9, 2).
    edit({{{1, 0}, {}, {}}, {{1.05, 0}, {}, {}}, {{4, 4}, {1, 0}, {1, 0}}});
    // Selecting point 2 brings its handles into play, both with their tips at (5, 4).
    click({4, 4});
    ASSERT_EQ(view->selectedIndex(), 2);
    using Kind = QBezierEditView::HitKind;
    // -1 stands for no point or no handle. (1.02, 0) is nearer to point 0, yet point 1 wins as the
    // later one. (2.9, 2) is the middle of the cubic: x = (1.05 + 3 * 1.05 + 3 * 5 + 4) / 8 = 2.9
    // and y = (3 * 4 + 4) / 8 = 2. A segment is reported by the index of its end point, here 2.
    const struct {
        QPointF at;
        Kind kind;
        int point;
        int handle;
    } cases[] = {
        {{1.02, 0}, Kind::PointOrHandle, 1, -1},
        {{5, 4}, Kind::PointOrHandle, -1, 1},
        {{2.9, 2}, Kind::Segment, 2, -1},
        {{10, 10}, Kind::Nothing, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x());
        const QBezierEditView::Hit hit = view->hitTest(c.at);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.point, c.point);
        EXPECT_EQ(hit.handle, c.handle);
    }
}

// Delete, Ctrl+Z and Ctrl+Y would take the dragged point out of the curve (or hand it to
// an undo step) while the mouse still holds it; they wait for the release.
TEST_F(BezierEditViewTest, ListEditsDuringADragAreIgnored)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        edit({{{0, 0}, {}, {}}, {{2, 2}, {}, {}}, {{4, 0}, {}, {}}});
        // One step to undo and one to redo.
        click({6, 1});
        click({7, 2});
        // Three points grow to five and fall back to four, leaving one step on each side of the
        // history.
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(pointCount(), 4);

        press({2, 2});
        BezierCurvePoint2d* dragged = point(1);
        moveTo({2, 3});
        key(k.key, k.modifiers);
        EXPECT_EQ(pointCount(), 4);
        // The same pointer at index 1 shows that the key neither removed nor replaced the point
        // being dragged.
        EXPECT_EQ(point(1), dragged);
        moveTo({3, 3});
        release({3, 3});
        expectNear(point(1)->position, QPointF(2, 2) + (sceneAt({3, 3}) - sceneAt({2, 2})));
        // The two steps are the first added point and the finished drag; the key pressed in
        // between changed neither.
        EXPECT_EQ(view->history().undoCount(), 2);

        // After the release the same keys work again.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(point(1)->position, Vector2(2, 2));
    }
}

TEST_F(BezierEditViewTest, GeneratePlacesTheSampledCurveBeside)
{
    edit({{{0, 0}, {}, {0, 2}}, {{4, 0}, {0, 2}, {}}});
    EXPECT_FALSE(view->polygonItem()->isVisible());
    editor->onGeneratePolyClick();
    EXPECT_TRUE(view->polygonItem()->isVisible());
    // The shift beside the curve is in the item's position alone, so the polygon's own points
    // still begin and end exactly on the curve's ends.
    EXPECT_EQ(view->polygonItem()->pos(), QPointF(3, 3));
    const QPolygonF polygon = view->polygonItem()->polygon();
    ASSERT_GT(polygon.size(), 2);
    EXPECT_EQ(polygon.front(), QPointF(0, 0));
    EXPECT_EQ(polygon.back(), QPointF(4, 0));
}

namespace {

// Pixels of the region drawn in the colour at 40% or more of its strength: the thin lines are
// antialiased, so a line may cover two pixels at half strength.
int pixelsTinted(const QImage& picture, const QRect& region, const QColor& colour)
{
    // This becomes a divisor below, so the colour must not be black.
    const int strongest = std::max({colour.red(), colour.green(), colour.blue()});
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // k is the pixel's strength relative to the full colour. For a colour of (200, 100,
            // 0), a pixel of (100, 52, 4) gives k = 0.5 and is compared with (100, 50, 0): every
            // channel is within 25, so it counts. White gives k = 1.275 and fails on blue.
            const double k = std::max({c.red(), c.green(), c.blue()}) / double(strongest);
            const auto near = [k](int actual, int full) { return std::abs(actual - k * full) <= 25; };
            if (k >= 0.4 && near(c.red(), colour.red()) && near(c.green(), colour.green()) && near(c.blue(), colour.blue()))
                ++count;
        }
    return count;
}

} // namespace

TEST_F(BezierEditViewTest, TheEditorDrawsTheCurveTheSelectedPointsHandlesAndItsButtons)
{
    edit({{{0, 0}, {}, {}}, {{4, 0}, {}, {0, 2}}, {{6, 4}, {-1, -1}, {1, 1}}, {{2, 6}, {2, 0}, {}}});
    // With (6, 4) selected, its handles (-1, -1) and (1, 1) should be drawn at (5, 3) and (7, 5).
    click({6, 4});
    ASSERT_EQ(view->selectedIndex(), 2);
    const QImage shot = editor->grab().toImage();
    ASSERT_TRUE(keepArtefact(shot, QStringLiteral("ui_profile_editor.png")));

    const auto around = [&](const QPointF& scene) {
        // A 15-pixel square centred on the point, mapped from the viewport to the editor because
        // the picture covers the whole editor.
        return QRect(view->viewport()->mapTo(editor.get(), pixel(scene)) - QPoint(7, 7), QSize(15, 15));
    };
    EXPECT_GT(pixelsTinted(shot, around({6, 4}), QBezierEditView::selectedColor()), 0);
    EXPECT_GT(pixelsTinted(shot, around({7, 5}), QBezierEditView::normalColor()), 0);
    EXPECT_GT(pixelsTinted(shot, around({5, 3}), QBezierEditView::normalColor()), 0);
    EXPECT_GT(pixelsTinted(shot, around({2, 6}), QBezierEditView::normalColor()), 0);
    EXPECT_EQ(pixelsTinted(shot, around({2, 6}), QBezierEditView::selectedColor()), 0);

    Ui::QBezierCurveEditor* form = editor->form();
    for (QPushButton* button : {form->_btnApply, form->_btnCancel}) {
        EXPECT_TRUE(button->isVisible());
        // The rectangle is inset by 8 pixels at the sides and 6 at top and bottom, so the button's
        // outline does not count as ink.
        EXPECT_TRUE(hasInk(shot, QRect(button->mapTo(editor.get(), QPoint(8, 6)), button->size() - QSize(16, 12))));
    }
    EXPECT_EQ(form->_btnApply->text(), QStringLiteral("应用"));
    EXPECT_EQ(form->_btnCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(form->_btnApply->size(), QSize(80, 25));
    EXPECT_EQ(form->_btnCancel->size(), QSize(60, 25));
    // With these buttons hidden, the tests reach load, save and generate by calling the editor's
    // click methods directly.
    for (QToolButton* hidden : {form->_btnLoad, form->_btnSave, form->_btnGeneratePoly})
        EXPECT_FALSE(hidden->isVisible());
}
