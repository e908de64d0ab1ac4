/*
 * Draws a new room corner by corner. A move looks for a wall end near the pointer and keeps it in
 * m_snapWall and m_snapComp; the next left press reads them, so a press depends on the move before
 * it. The first press makes the room and puts it in the document, and further presses add corners
 * while the outline previews the polygon with the pointer as its last point. A right click or
 * leaving the tool goes through endArea, and an undo of the room's creation through forgetArea.
 */
#include "plan2d/tools/CreateAreaHandler.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "document/materials/MaterialListFile.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/geometry/PolygonSimplicity.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/tools/CurrentDocumentWalls.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/ToolTexts.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace {

constexpr int kMinCorners = 3;

QPolygonF scenePolygon(const std::vector<Vector2>& points)
{
    QPolygonF polygon;
    for (const Vector2& point : points)
        polygon << point.toScenePoint();
    return polygon;
}

} // namespace

CreateAreaHandler::CreateAreaHandler() = default;

CreateAreaHandler::~CreateAreaHandler() = default;

HomeArea* CreateAreaHandler::areaInProgress() const
{
    return m_areaInProgress.get();
}

HomeWall* CreateAreaHandler::snapWall() const
{
    return m_snapWall.get();
}

HomeArea* CreateAreaHandler::createArea()
{
    auto* area = new HomeArea;
    loadMaterialFile(*area->getSkyMaterial(), kWallMaterialFile);
    loadMaterialFile(*area->getGroundMaterial(), kGroundMaterialFile);
    return area;
}

// Both out and component are written on a hit alone, so callers must not read them after false.
bool CreateAreaHandler::findJoint(const Vector2& p, HomeWall* w, Vector2& out, int& component)
{
    if (!w->isAlive())
        return false;
    const int end = w->hitTestEnd(p);
    if (end == HomeWall::kNoEnd)
        return false;
    out = w->getPosition(end);
    component = end;
    return true;
}

HomeWall* CreateAreaHandler::findJointAmong(const std::vector<WeakRef<HomeWall>>& walls, const Vector2& p,
                                            Vector2& out, int& component)
{
    for (const WeakRef<HomeWall>& candidate : walls) {
        // The list holds weak references, so a wall that has ended since the last refresh comes
        // back null and is skipped.
        HomeWall* wall = candidate.get();
        if (wall && findJoint(p, wall, out, component))
            return wall;
    }
    return nullptr;
}

void CreateAreaHandler::refreshCandidates()
{
    m_candidateWalls = currentDocumentWalls();
}

void CreateAreaHandler::ensureOverlays()
{
    QGraphicsScene* scene = registeredPlanScene();
    if (!scene || scene == m_overlayScene)
        return;
    m_overlayScene = scene;
    m_jointMarker = addJointMarker(scene);
    m_polygonOutline = scene->addPolygon(QPolygonF(), framePen(PlanStyle::overlayColor(), 1), Qt::NoBrush);
    m_polygonOutline->setZValue(PlanStyle::kToolOverlayZ);
    m_polygonOutline->hide();
}

void CreateAreaHandler::activate()
{
    ensureOverlays();
    refreshCandidates();
    // m_snapWall may date from an earlier use of the tool; presses are ignored until a move has
    // looked for a wall end afresh.
    m_pointerSeen = false;
}

void CreateAreaHandler::deactivate()
{
    // Runs while the tool is still set up, so a half-drawn room is settled before the base class
    // shuts the handler down.
    endArea();
    if (m_overlayScene)
        m_jointMarker->hide();
    WithButtonViewHandler::deactivate();
}

std::vector<Vector2> CreateAreaHandler::cornerPositions() const
{
    std::vector<Vector2> positions;
    if (HomeArea* area = m_areaInProgress.get()) {
        for (HomeAreaPoint* corner : area->getPolygon())
            positions.push_back(corner->position());
    }
    return positions;
}

// A wall that has ended since the last move leaves m_snapWall null, and the corner then falls back
// to p.
Vector2 CreateAreaHandler::cornerTarget(const Vector2& p) const
{
    HomeWall* wall = m_snapWall.get();
    return wall ? wall->getPosition(m_snapComp) : p;
}

bool CreateAreaHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    // Repeated here because the scene may be registered only after the tool was activated.
    ensureOverlays();
    m_pointerSeen = true;
    const Vector2 s = view->mapToScene(event);
    const Vector2 p = view->mapToWorld(event);
    view->setTipText(QString());
    // Reset on each move; otherwise a corner would still go to a wall end the pointer has already
    // left.
    m_snapWall = nullptr;
    Vector2 joint;
    int component = 0;
    if (HomeWall* wall = findJointAmong(m_candidateWalls, p, joint, component)) {
        m_snapWall = wall;
        m_snapComp = component;
        view->setTipText(textJoinTip());
    }
    if (!m_overlayScene)
        return true;
    // joint is set only when a wall was found; without one the marker follows the pointer.
    m_jointMarker->setPos(m_snapWall ? joint.toScenePoint() : QPointF(s.x, s.y));
    m_jointMarker->show();

    std::vector<Vector2> positions = cornerPositions();
    if (positions.empty())
        return true;
    const Vector2 c = cornerTarget(p);
    // Replaces the join tip where both apply. The move only warns, and the outline is still drawn;
    // leftPress does the refusing.
    if (!isPolylinePointValid(positions, c))
        view->setTipText(textAreaEdgesCross());
    // The pointer stands in for the next corner: corners at (0, 0) and (4, 0) with the pointer at
    // (4, 3) show a triangle.
    positions.push_back(c);
    m_polygonOutline->setPolygon(scenePolygon(positions));
    return true;
}

bool CreateAreaHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() == Qt::LeftButton)
        return leftPress(event, view);
    // Without a room under way the right button is left to the base class.
    if (event->button() == Qt::RightButton && m_areaInProgress) {
        endArea();
        return true;
    }
    return WithButtonViewHandler::mousePressed(event, view);
}

bool CreateAreaHandler::leftPress(QMouseEvent* event, IView2D* view)
{
    if (!m_pointerSeen)
        return true;
    HomeArea* area = m_areaInProgress.get();
    if (!area) {
        area = createArea();
        // The flag is false for something created and true, as in endArea, for something taken
        // away. The room's step comes before those of its corners, so undoing goes back through
        // the corners first.
        pushUndoStep(new CreateEntityCommand(area, false));
        m_areaConnection.connect(area->aliveChanged, this, &CreateAreaHandler::onAreaAliveChanged, area);
        if (HomeDocument* document = HomeDocument::current())
            document->addEntity(area);
        area->setPreview(true);
        if (m_overlayScene) {
            // Empties the outline of the previous room before it is shown again.
            m_polygonOutline->setPolygon(QPolygonF());
            m_polygonOutline->show();
        }
        m_areaInProgress = area;
    }

    // The corner is checked where it will stand, which is the wall end when one was found.
    const Vector2 p = view->mapToWorld(event);
    if (!isPolylinePointValid(cornerPositions(), cornerTarget(p)))
        return true;
    auto* corner = new HomeAreaPoint;
    corner->setPositionSilently(p);
    // The link comes after the plain position, so a snapped corner ends up on the wall end and not
    // at the pointer.
    if (HomeWall* wall = m_snapWall.get())
        corner->linkToWall(wall, m_snapComp);
    area->addPoint(corner);
    pushUndoStep(new CreateEntityCommand(corner, false));
    // The third accepted corner turns the preview into a real room; further corners leave it so.
    if (area->getPolygon().size() >= kMinCorners)
        area->setPreview(false);
    return true;
}

void CreateAreaHandler::endArea()
{
    HomeArea* area = m_areaInProgress.get();
    // Comes before setAlive(false) below, which would otherwise call back into onAreaAliveChanged
    // through the connection. The local pointer keeps the room at hand.
    forgetArea();
    if (!area)
        return;
    if (area->getPolygon().size() >= kMinCorners) {
        area->setPreview(false);
    } else {
        // With two corners the room is taken away and undo can bring it back; with three it stays.
        pushUndoStep(new CreateEntityCommand(area, true));
        area->setAlive(false);
    }
}

void CreateAreaHandler::forgetArea()
{
    m_areaConnection.clear();
    m_areaInProgress = nullptr;
    if (m_overlayScene)
        m_polygonOutline->hide();
}

// Drawing is not taken up again if a redo revives the room, because forgetArea has cut the
// connection.
void CreateAreaHandler::onAreaAliveChanged(bool alive)
{
    if (!alive)
        forgetArea();
}
