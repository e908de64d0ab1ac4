/*
 * Drags a selected wall, or one of its ends, in the plan and shows distance guides while it moves.
 * A press picks the target, prepares the pending command, the limits and the guides; each move
 * computes the new position from the press point, limits it, sets the wall and updates the walls
 * linked to it; the release pushes the command if the wall ended up elsewhere. The pending command
 * doubles as the sign that a drag is under way. Limits and guide coordinates are in world units,
 * while the press point and the anchor are in scene units.
 */
#include "plan2d/tools/MoveWallViewHandler.h"

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "document/environment/RenderSetting.h"
#include "document/walls/WallModifyCommand.h"
#include "foundation/CommandManager.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Multiplying by it turns world units into scene units, dividing turns them back.
constexpr float kScale = PlanStyle::kSceneScale;

// Into [low, high]; low wins when the range is inverted.
float clampLowWins(float value, float low, float high)
{
    // With value 5 and the inverted range [3, 1], the inner min gives 1 and the outer max gives 3,
    // the low bound.
    return std::max(low, std::min(value, high));
}

} // namespace

MoveWallViewHandler::MoveWallViewHandler()
{
    // A reset leaves no walls to look up, so the list is emptied and marked fresh rather than
    // stale.
    m_connections.connectFunction(documentReset, [this] {
        dropDrag();
        m_selectedWalls.clear();
        m_wallsStale = false;
    });
    // The click selection reports the press that selected an entity again, so a press on
    // an unselected wall selects it and starts dragging it in one gesture.
    if (IObjectEditor* editor = IObjectEditor::service()) {
        m_connections.connect(editor->selectionChanged, this, &MoveWallViewHandler::onSelectionChanged, nullptr);
        m_connections.connectFunction(editor->entityPressed, [this](HomeEntityBase*, QMouseEvent* event, IView2D* view) {
            mousePressed(event, view);
        });
    }
}

void MoveWallViewHandler::onSelectionChanged(IObjectEditor*)
{
    // Looked for when next asked: each entity that leaves a large selection announces it.
    m_wallsStale = true;
}

MoveWallViewHandler::~MoveWallViewHandler() = default;

// Null between drags, and also when the wall ends in the middle of one.
HomeWall* MoveWallViewHandler::draggedWall() const
{
    return m_draggedWall.get();
}

std::vector<HomeWall*> MoveWallViewHandler::selectedWalls() const
{
    // The list is rebuilt here on the first request after a selection change, however many changes
    // were announced before it. Later requests reuse it.
    if (m_wallsStale) {
        m_wallsStale = false;
        m_selectedWalls.clear();
        if (const IObjectEditor* editor = IObjectEditor::service()) {
            for (const IObjectEditor::SelectionRecord* record : editor->selection()) {
                HomeEntityBase* entity = record->entity();
                if (entity && entity->typeId() == HomeWall::kTypeId)
                    m_selectedWalls.emplace_back(static_cast<HomeWall*>(entity));
            }
        }
    }
    std::vector<HomeWall*> walls;
    // Walls are held weakly, so one that ended since the list was built is left out of the result.
    for (const WeakRef<HomeWall>& wall : m_selectedWalls) {
        if (HomeWall* w = wall.get())
            walls.push_back(w);
    }
    return walls;
}

void MoveWallViewHandler::ensureGuides()
{
    QGraphicsScene* scene = registeredPlanScene();
    // The guides belong to one scene and are made anew when another is registered. Until a scene
    // exists m_guideScene stays null, which is what the other methods test before they touch
    // either guide.
    if (!scene || scene == m_guideScene)
        return;
    m_guideScene = scene;
    m_guide1 = new QGraphicsDistanceIndicator(nullptr, scene);
    m_guide2 = new QGraphicsDistanceIndicator(nullptr, scene);
    for (QGraphicsDistanceIndicator* guide : {m_guide1, m_guide2}) {
        guide->hide();
        guide->setZValue(PlanStyle::kToolOverlayZ);
    }
}

void MoveWallViewHandler::activate()
{
    ensureGuides();
}

void MoveWallViewHandler::deactivate()
{
    dropDrag();
}

int MoveWallViewHandler::pickDragTarget(QMouseEvent* event, IView2D* view, HomeWall*& wall,
                                        const std::vector<HomeWall*>& walls)
{
    const Vector2 s = view->mapToScene(event);
    const Vector2 p = view->mapToWorld(event);
    // The ends of all walls are tried before the body of any, so an end of a later wall wins over
    // the body of an earlier one lying under the same point. The end found is left in m_dragComp
    // for the drag to use.
    for (HomeWall* w : walls) {
        int end = 0;
        const int mode = w->getEndDragMode(p, end);
        if (mode == NoDrag)
            continue;
        wall = w;
        m_dragComp = end;
        view->setCursor(mode == EndAlongX ? Qt::SizeHorCursor : mode == EndAlongY ? Qt::SizeVerCursor : Qt::SizeAllCursor);
        return mode;
    }
    for (HomeWall* w : walls) {
        if (!w->hitTestSceneRect(s))
            continue;
        wall = w;
        // A wall moves only across its own direction, so one along X gets the vertical cursor.
        view->setCursor(w->getDirection() == HomeWall::AlongX ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return WholeWall;
    }
    view->widget()->unsetCursor();
    return NoDrag;
}

bool MoveWallViewHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    // Ctrl holds a drag still without ending it: the pending command stays, and moves without Ctrl
    // carry on from the same press point.
    if (event->modifiers() & Qt::ControlModifier)
        return false;
    if (m_pendingCommand) {
        if (!m_draggedWall)
            return false;
        dragTo(view->mapToScene(event));
        return true;
    }
    IObjectEditor* editor = IObjectEditor::service();
    HomeEntityBase* hovered = editor ? editor->hoveredEntity() : nullptr;
    if (hovered && hovered->typeId() == HomeWall::kTypeId) {
        // Without a drag, only the cursor is updated. Selected walls come first in the list and so
        // win over the hovered one; a hovered wall that is also selected stands in it twice, which
        // does no harm as the first match is taken. The move is reported as not handled.
        std::vector<HomeWall*> walls = selectedWalls();
        walls.push_back(static_cast<HomeWall*>(hovered));
        HomeWall* wall = nullptr;
        pickDragTarget(event, view, wall, walls);
    }
    return false;
}

bool MoveWallViewHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if ((event->modifiers() & Qt::ControlModifier) || event->button() != Qt::LeftButton)
        return false;
    const RenderSetting* setting = RenderSetting::instance();
    const bool fixedLength = setting && setting->fixedWallLengthInProcessLink();

    // Whatever drag was still pending ends before a new target is picked, even if this press then
    // hits nothing.
    dropDrag();
    HomeWall* w = nullptr;
    const int mode = pickDragTarget(event, view, w, selectedWalls());
    if (mode == NoDrag)
        return false;

    if (IObjectEditor* editor = IObjectEditor::service())
        editor->hideHover();
    ensureGuides();
    m_dragMode = mode;
    // Made while the wall still stands at its press position, and kept back until the release
    // decides whether it is pushed.
    m_pendingCommand = std::make_unique<WallModifyCommand>(w, WallModifyCommand::WholeWall);
    m_pressPosition1 = w->position1();
    m_pressPosition2 = w->position2();
    // Has to be set before the start methods below, because the guides they show read the wall
    // through it without a null check.
    m_draggedWall = w;
    m_pressScenePos = view->mapToScene(event);
    // The start methods fill in only the sides they find a limit for, so limits of an earlier drag
    // must not remain.
    m_limitsX = m_limitsY = AxisLimits();
    if (mode == WholeWall)
        startWholeWallDrag(w, fixedLength);
    else
        startEndDrag(w, fixedLength);
    return true;
}

void MoveWallViewHandler::startWholeWallDrag(HomeWall* w, bool fixedLength)
{
    // The range in which the wall can go, given by its T joints; m_limitsX and m_limitsY only feed
    // the guides and do not restrict the drag.
    m_limits = w->getTJointBounds(HomeWall::kNoEnd);
    m_anchor = w->position1() * kScale;
    if (w->getDirection() == HomeWall::AlongY) {
        if (!fixedLength)
            w->getDragRangeX(m_limitsX.low, m_limitsX.high, m_limitsX.hasLow, m_limitsX.hasHigh);
        // The guides run at the wall's end with the greater coordinate, fixed for the whole drag
        // since the wall only moves across it.
        m_guideY = std::max(w->position1().y, w->position2().y);
        showBodyGuidesX();
    } else if (w->getDirection() == HomeWall::AlongX) {
        if (!fixedLength)
            w->getDragRangeY(m_limitsY.low, m_limitsY.high, m_limitsY.hasLow, m_limitsY.hasHigh);
        m_guideX = std::max(w->position1().x, w->position2().x);
        showBodyGuidesY();
    }
}

void MoveWallViewHandler::startEndDrag(HomeWall* w, bool fixedLength)
{
    // The end chosen by pickDragTarget, which must have run for this same press.
    const int e = m_dragComp;
    m_limits = w->getTJointBounds(e);
    m_anchor = w->getPosition(e) * kScale;
    const Vector2 away = w->getDirectionFrom(e);
    // Free walls dragged along one axis keep their length by the same side rule.
    m_awayDirection = m_dragMode == EndAlongY ? away.y : away.x;
    // The other end's coordinate on the dragged axis; a positive m_awayDirection means it is the
    // greater one.
    const float opposite = m_dragMode == EndAlongY ? w->getOppositeEnd(e).y : w->getOppositeEnd(e).x;

    const bool alongX = w->getDirection() == HomeWall::AlongX;
    if (!alongX && w->getDirection() != HomeWall::AlongY)
        return;
    // The guides measure to the wall's other end on its side and, on the far side, to the
    // end of a collinear wall that continues this one.
    bool hasContinuation = false;
    float continuation = 0;
    if (!fixedLength && alongX)
        w->findCollinearEndX(e, hasContinuation, continuation);
    else if (!fixedLength)
        w->findCollinearEndY(e, hasContinuation, continuation);
    AxisLimits& limits = alongX ? m_limitsX : m_limitsY;
    // For an end at x = 2 with the other end at x = 5, the direction away is positive: high
    // becomes 5 and is shown, and low takes the continuation, shown only if one was found.
    const bool otherIsHigh = m_awayDirection > 0;
    (otherIsHigh ? limits.hasHigh : limits.hasLow) = true;
    (otherIsHigh ? limits.high : limits.low) = opposite;
    (otherIsHigh ? limits.hasLow : limits.hasHigh) = hasContinuation;
    (otherIsHigh ? limits.low : limits.high) = continuation;
    if (alongX) {
        m_guideY = w->getPosition(e).y;
        showEndGuidesX();
    } else {
        m_guideX = w->getPosition(e).x;
        showEndGuidesY();
    }
}

void MoveWallViewHandler::dragTo(const Vector2& q)
{
    HomeWall* w = m_draggedWall.get();
    if (!w)
        return;
    if (m_dragMode == WholeWall) {
        // Worked out from the press, not from the last move, so a wall held at a limit does not
        // drift from the pointer. With the anchor at 200, the press at 210 and the pointer at 260,
        // the target is 250.
        const Vector2 n = m_anchor + (q - m_pressScenePos);
        Vector2 p1 = w->position1();
        Vector2 p2 = w->position2();
        if (w->getDirection() == HomeWall::AlongX) {
            p1.y = p2.y = clampLowWins(n.y / kScale, m_limits.min.y, m_limits.max.y);
        } else {
            p1.x = p2.x = clampLowWins(n.x / kScale, m_limits.min.x, m_limits.max.x);
        }
        w->setPosition1(p1, true);
        w->setPosition2(p2);
        // One visit set, begun with the dragged wall itself, runs through all three updates.
        WallVisitSet visited{w};
        w->updateLinkedWallsAt(HomeWall::Start, visited, false);
        w->updateLinkedWallsAt(HomeWall::End, visited, false);
        w->updateLinkedWallsAt(HomeWall::Body, visited, false);
        if (w->getDirection() == HomeWall::AlongY)
            showBodyGuidesX();
        else
            showBodyGuidesY();
        return;
    }

    // Dropping the component across the axis leaves the end's other coordinate as it was at the
    // press.
    Vector2 d = q - m_pressScenePos;
    if (m_dragMode == EndAlongX)
        d.y = 0;
    else if (m_dragMode == EndAlongY)
        d.x = 0;
    // The target is turned into world units first, as the limits and the minimum length are in
    // them.
    const Vector2 n = limitEnd(w, (m_anchor + d) / kScale);
    if (m_dragComp == HomeWall::Start)
        w->setPosition1(n);
    else
        w->setPosition2(n);
    WallVisitSet visited{w};
    w->updateLinkedWallsAt(m_dragComp, visited, false);
    if (w->getDirection() == HomeWall::AlongX)
        showEndGuidesX();
    else if (w->getDirection() == HomeWall::AlongY)
        showEndGuidesY();
}

// Returns the nearest allowed place for the dragged end; it changes nothing itself.
Vector2 MoveWallViewHandler::limitEnd(HomeWall* w, Vector2 n) const
{
    const Vector2 other = w->getOppositeEnd(m_dragComp);
    if (m_dragMode == EndFree) {
        // A free end circles the other end at the minimum length rather than reach it.
        Vector2 fromOther = n - other;
        if (fromOther.length() >= kMinWallLength)
            return n;
        // With the pointer exactly on the other end there is no direction to keep, so the wall's
        // present one is used, and the X axis if the wall has no length either.
        if (fromOther.normalise() == 0) {
            fromOther = w->getPosition(m_dragComp) - other;
            if (fromOther.normalise() == 0)
                fromOther = Vector2(1, 0);
        }
        return other + fromOther * kMinWallLength;
    }

    // Along one axis: the end stays on its own side of the other end, so far that the wall
    // keeps its minimum length whatever its slant.
    const bool alongX = m_dragMode == EndAlongX;
    float& value = alongX ? n.x : n.y;
    const float low = alongX ? m_limits.min.x : m_limits.min.y;
    const float high = alongX ? m_limits.max.x : m_limits.max.y;
    value = clampLowWins(value, low, high);
    const float across = alongX ? n.y - other.y : n.x - other.x;
    // By Pythagoras: were the minimum length 0.5 and the offset across the axis 0.3, the ends
    // would have to stay 0.4 apart along it. When the offset alone reaches the minimum, no margin
    // is needed and only the joint range applies.
    const float reach = kMinWallLength * kMinWallLength - across * across;
    if (reach > 0) {
        const float margin = std::sqrt(reach);
        const float otherValue = alongX ? other.x : other.y;
        // Applied after the clamp, so the minimum length wins over the joint range. With the other
        // end at 5 on the high side and a margin of 0.4, the value goes no higher than 4.6.
        value = m_awayDirection > 0 ? std::min(value, otherValue - margin) : std::max(value, otherValue + margin);
    }
    return n;
}

bool MoveWallViewHandler::mouseReleased(QMouseEvent*, IView2D*)
{
    if (!m_pendingCommand)
        return false;
    HomeWall* w = m_draggedWall.get();
    // A drag that leaves the wall where it was, wherever the pointer went, is no edit.
    const bool moved = w && (w->position1() != m_pressPosition1 || w->position2() != m_pressPosition2);
    ICommandManager* commands = ICommandManager::service();
    if (moved && commands)
        commands->push(m_pendingCommand.release());
    // After a push the pending command is already released, so this only clears the drag state;
    // otherwise it destroys the command unused.
    dropDrag();
    return true;
}

// Also called when no drag is under way, so it must cope with an empty command and with guides not
// made yet.
void MoveWallViewHandler::dropDrag()
{
    m_pendingCommand.reset();
    m_draggedWall = nullptr;
    m_dragMode = NoDrag;
    if (m_guideScene) {
        m_guide1->hide();
        m_guide2->hide();
    }
}

// A guide's points are set only when it is shown, so the limit passed for a missing side is never
// used.
void MoveWallViewHandler::showGuides(bool show1, const Vector2& from1, const Vector2& to1, bool show2,
                                     const Vector2& from2, const Vector2& to2)
{
    if (!m_guideScene)
        return;
    m_guide1->setVisible(show1);
    m_guide2->setVisible(show2);
    if (show1)
        m_guide1->setPoints(from1, to1);
    if (show2)
        m_guide2->setPoints(from2, to2);
}

// Measures from the wall's faces, not its axis, to the limits on either side. Needs a dragged
// wall.
void MoveWallViewHandler::showBodyGuidesX()
{
    const HomeWall* w = m_draggedWall.get();
    showGuides(m_limitsX.hasHigh, Vector2(w->getRightFaceX(), m_guideY), Vector2(m_limitsX.high, m_guideY),
               m_limitsX.hasLow, Vector2(m_limitsX.low, m_guideY), Vector2(w->getLeftFaceX(), m_guideY));
}

// Here the first guide takes the low side, whereas in the X version it takes the high one.
void MoveWallViewHandler::showBodyGuidesY()
{
    const HomeWall* w = m_draggedWall.get();
    showGuides(m_limitsY.hasLow, Vector2(m_guideX, w->getLowerFaceY()), Vector2(m_guideX, m_limitsY.low),
               m_limitsY.hasHigh, Vector2(m_guideX, m_limitsY.high), Vector2(m_guideX, w->getUpperFaceY()));
}

// Measures from the dragged end's present position, so it has to run after the end was set.
void MoveWallViewHandler::showEndGuidesX()
{
    const float x = m_draggedWall->getPosition(m_dragComp).x;
    showGuides(m_limitsX.hasHigh, Vector2(x, m_guideY), Vector2(m_limitsX.high, m_guideY),
               m_limitsX.hasLow, Vector2(m_limitsX.low, m_guideY), Vector2(x, m_guideY));
}

void MoveWallViewHandler::showEndGuidesY()
{
    const float y = m_draggedWall->getPosition(m_dragComp).y;
    showGuides(m_limitsY.hasLow, Vector2(m_guideX, y), Vector2(m_guideX, m_limitsY.low),
               m_limitsY.hasHigh, Vector2(m_guideX, m_limitsY.high), Vector2(m_guideX, y));
}
