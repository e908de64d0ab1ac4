#pragma once

#include "foundation/PendingCommand.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Box2d.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2DEventHandler.h"

#include <QPointer>
#include <memory>
#include <vector>

class HomeEntityBase;
class HomeWall;
class QGraphicsDistanceIndicator;
class QGraphicsScene;
class WallModifyCommand;

// Drags selected walls with the left button: an axis-aligned wall slides sideways as a
// whole, a wall end moves along the wall's axis (a free wall's end anywhere), within the
// limits the joined walls set; joined walls follow. Two dimension lines show the distances
// to the neighbouring walls while dragging. Each drag that moved the wall is one undo step.
// First child of the select tool; Ctrl switches it off.
class MoveWallViewHandler : public IView2DEventHandler {
public:
    // An end drag keeps the wall at least this long (metres).
    static constexpr float kMinWallLength = 0.2f;

    enum DragMode { NoDrag = 0, WholeWall = 1, EndAlongX = 2, EndAlongY = 3, EndFree = 4 };

    MoveWallViewHandler();
    ~MoveWallViewHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    void activate() override;
    // A drag under way ends without being recorded.
    void deactivate() override;

    void onSelectionChanged(IObjectEditor* editor);
    // The drag mode for the pointer over the walls (NoDrag: nothing to drag); sets the
    // cursor, and `wall` and the dragged end when there is something to drag.
    int pickDragTarget(QMouseEvent* event, IView2D* view, HomeWall*& wall, const std::vector<HomeWall*>& walls);
    // Moves the dragged wall or end for the pointer at q (scene units).
    void dragTo(const Vector2& q);

    // The walls among the selected entities, in selection order.
    std::vector<HomeWall*> selectedWalls() const;
    HomeWall* draggedWall() const;
    int dragMode() const { return m_dragMode; }
    QGraphicsDistanceIndicator* guide1() const { return m_guide1; }
    QGraphicsDistanceIndicator* guide2() const { return m_guide2; }

private:
    void startWholeWallDrag(HomeWall* w, bool fixedLength);
    void startEndDrag(HomeWall* w, bool fixedLength);
    Vector2 limitEnd(HomeWall* w, Vector2 n) const;
    void showBodyGuidesX();
    void showBodyGuidesY();
    void showEndGuidesX();
    void showEndGuidesY();
    void showGuides(bool show1, const Vector2& from1, const Vector2& to1, bool show2, const Vector2& from2,
                    const Vector2& to2);
    // Ends the drag under way without recording it.
    void dropDrag();
    void ensureGuides();

    mutable std::vector<WeakRef<HomeWall>> m_selectedWalls;
    mutable bool m_wallsStale = false;
    WeakRef<HomeWall> m_draggedWall;
    Box2d m_limits;
    Vector2 m_anchor;
    int m_dragMode = NoDrag;
    int m_dragComp = 0;
    PendingCommand<WallModifyCommand> m_pendingCommand;
    Vector2 m_pressScenePos;
    QGraphicsDistanceIndicator* m_guide1 = nullptr;
    QGraphicsDistanceIndicator* m_guide2 = nullptr;
    // The neighbours' bounds of a drag along one axis, each only where a wall sets one;
    // the guides measure to them.
    struct AxisLimits {
        bool hasLow = false;
        bool hasHigh = false;
        float low = 0;
        float high = 0;
    };
    AxisLimits m_limitsX; // left and right
    AxisLimits m_limitsY; // lower and upper
    float m_guideY = 0;
    float m_guideX = 0;
    float m_awayDirection = 0;

    // The ends at the press: a drag is recorded when they changed.
    Vector2 m_pressPosition1;
    Vector2 m_pressPosition2;
    // The scene the guides were made in; they die with it.
    QPointer<QGraphicsScene> m_guideScene;
    SignalSaferGroup m_connections;
};
