#pragma once

#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/WithButtonViewHandler.h"

#include <QPointer>
#include <vector>

class HomeArea;
class HomeWall;
class QGraphicsPolygonItem;
class QGraphicsRectItem;
class QGraphicsScene;

// The room tool: every left click adds one corner to the room under way; corners snap onto
// wall ends and follow them from then on. A corner whose edges would cross the polygon is
// refused. A right click ends the room; one of fewer than three corners is taken away, as
// an undo step of its own. The room and each corner are separate undo steps.
class CreateAreaHandler : public WithButtonViewHandler {
public:
    CreateAreaHandler();
    ~CreateAreaHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

    // A new room with the shipped floor and ceiling materials, not yet in a document.
    static HomeArea* createArea();
    // Point p (metres) on an end of an alive wall w: out = that end, component 0 or 1.
    // Rooms never join wall bodies.
    static bool findJoint(const Vector2& p, HomeWall* w, Vector2& out, int& component);
    // The first wall of the list that still exists with an end at p, or null.
    static HomeWall* findJointAmong(const std::vector<WeakRef<HomeWall>>& walls, const Vector2& p, Vector2& out,
                                    int& component);

    void refreshCandidates();
    // The room's creation was undone while it was drawn: drawing ends.
    void onAreaAliveChanged(bool alive);

    HomeArea* areaInProgress() const;
    HomeWall* snapWall() const;
    int snapComponent() const { return m_snapComp; }
    QGraphicsRectItem* jointMarker() const { return m_jointMarker; }
    QGraphicsPolygonItem* polygonOutline() const { return m_polygonOutline; }

private:
    bool leftPress(QMouseEvent* event, IView2D* view);
    // Where a corner put at the pointer p lands: the wall end found at the last move, or p.
    Vector2 cornerTarget(const Vector2& p) const;
    std::vector<Vector2> cornerPositions() const;
    // Ends the room under way: kept with three corners or more, else taken away undoably.
    void endArea();
    // Stops drawing without touching the room: no longer followed, outline hidden.
    void forgetArea();
    void ensureOverlays();

    WeakRef<HomeArea> m_areaInProgress;
    QGraphicsRectItem* m_jointMarker = nullptr;
    QGraphicsPolygonItem* m_polygonOutline = nullptr;
    std::vector<WeakRef<HomeWall>> m_candidateWalls;
    int m_snapComp = 0;
    WeakRef<HomeWall> m_snapWall;

    // The scene the overlay items were made in; they die with it.
    QPointer<QGraphicsScene> m_overlayScene;
    SignalSaferGroup m_areaConnection;
    // A press before the first move after activation would use a stale wall end.
    bool m_pointerSeen = false;
};
