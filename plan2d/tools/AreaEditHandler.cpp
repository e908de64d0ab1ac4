/*
 * Lets the user drag one corner of the selected room in the plan. A selection change picks the
 * room and rebuilds the overlay; a press on a marker starts a drag and records the corner's state;
 * moves go through dragTo, which snaps, checks and applies the new place; the release hands the
 * record over as an undo step. m_dragIndex is -1 outside a drag and otherwise indexes both the
 * markers and the room's corner list, so the two must stay in the same order. Overlay items belong
 * to the plan scene, and nothing is drawn until one is registered.
 */
#include "plan2d/tools/AreaEditHandler.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/walls/HomeWall.h"
#include "foundation/geometry/PolygonSimplicity.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/tools/AreaPointModifyCommand.h"
#include "plan2d/tools/CreateAreaHandler.h"
#include "plan2d/tools/CurrentDocumentWalls.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/ToolTexts.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace {

constexpr float kScale = PlanStyle::kSceneScale;

QPen overlayPen(qreal width)
{
    return framePen(PlanStyle::overlayColor(), width);
}

} // namespace

// m_editor is declared first in the class and so is set before the connection that reads its
// signal; keep that order of the members.
AreaEditHandler::AreaEditHandler()
    : m_editor(IObjectEditor::service()),
      m_selectionConnection(m_editor->selectionChanged, {this, &AreaEditHandler::onSelectionChanged})
{
}

// Defined here because AreaPointModifyCommand, held through m_pendingCommand, is a complete type
// in this file but only declared in the header.
AreaEditHandler::~AreaEditHandler() = default;

HomeArea* AreaEditHandler::editedArea() const
{
    return m_editedArea.get();
}

void AreaEditHandler::ensureOverlays()
{
    QGraphicsScene* scene = registeredPlanScene();
    if (!scene || scene == m_overlayScene)
        return;
    m_overlayScene = scene;
    // The scene owns its items and deletes them with itself, so the marker pointers are dropped
    // here, not deleted.
    m_cornerMarkers.clear();
    m_polygonOutline = scene->addPolygon(QPolygonF(), overlayPen(1), Qt::NoBrush);
    m_polygonOutline->setZValue(PlanStyle::kToolOverlayZ);
    m_polygonOutline->hide();
}

void AreaEditHandler::activate()
{
    ensureOverlays();
    refreshCandidates();
}

// The list is a snapshot: a wall added afterwards is not snapped to until this runs again.
void AreaEditHandler::refreshCandidates()
{
    m_candidateWalls = currentDocumentWalls();
}

void AreaEditHandler::onSelectionChanged(IObjectEditor* editor)
{
    // The index refers to a corner of the room selected until now, so the drag must end before
    // m_editedArea changes.
    if (m_dragIndex != -1)
        abandonDrag();
    m_areaConnection.clear();
    m_editedArea = nullptr;

    HomeEntityBase* entity = editor->selectionSize() == 1 ? editor->firstSelected() : nullptr;
    if (entity && entity->typeId() == HomeArea::kTypeId) {
        auto* area = static_cast<HomeArea*>(entity);
        m_editedArea = area;
        setEnabled(true);
        // Markers are brought in line with the new room before they are shown; the other order
        // would show those of the room before.
        updateItems();
        setItemsVisible(true);
        m_areaConnection.connect(area->geometryChanged, this, &AreaEditHandler::onAreaGeometryChanged, area);
    } else {
        setEnabled(false);
        setItemsVisible(false);
    }
}

void AreaEditHandler::updateItems()
{
    ensureOverlays();
    HomeArea* area = m_editedArea.get();
    if (!area || !m_overlayScene)
        return;
    const std::vector<HomeAreaPoint*> corners = area->getPolygon();
    QPolygonF polygon;
    for (const HomeAreaPoint* corner : corners)
        polygon << corner->position().toScenePoint();
    m_polygonOutline->setPolygon(polygon);

    // Markers are reused and only the difference is made or deleted: going from a room of four
    // corners to one of six adds two. Deleting an item also takes it out of its scene.
    while (m_cornerMarkers.size() > corners.size()) {
        delete m_cornerMarkers.back();
        m_cornerMarkers.pop_back();
    }
    while (m_cornerMarkers.size() < corners.size()) {
        // The square is centred on the item's own origin, so setPos with the corner's scene point
        // puts its middle on the corner.
        QGraphicsRectItem* marker = m_overlayScene->addRect(QRectF(-6, -6, 12, 12), overlayPen(2), Qt::NoBrush);
        marker->setZValue(PlanStyle::kToolOverlayZ);
        // A corner that appears while the overlay is hidden must not bring a visible marker with
        // it, so the outline's state is copied.
        marker->setVisible(m_polygonOutline->isVisible());
        m_cornerMarkers.push_back(marker);
    }
    for (std::size_t i = 0; i < corners.size(); ++i)
        m_cornerMarkers[i]->setPos(polygon[static_cast<int>(i)]);
}

void AreaEditHandler::setItemsVisible(bool visible)
{
    if (!m_overlayScene)
        return;
    m_polygonOutline->setVisible(visible);
    for (QGraphicsRectItem* marker : m_cornerMarkers)
        marker->setVisible(visible);
}

// Works in scene units by shifting the point into the marker's own coordinates: with a marker at
// (100, 200), the point (105, 203) becomes (5, 3), which lies inside the square reaching 6 each
// way.
int AreaEditHandler::findCornerAt(const Vector2& scenePoint) const
{
    if (!m_overlayScene)
        return -1;
    for (std::size_t i = 0; i < m_cornerMarkers.size(); ++i) {
        const QGraphicsRectItem* marker = m_cornerMarkers[i];
        // The bounding rectangle holds the half of the pen that lies outside the square.
        if (marker->boundingRect().contains(QPointF(scenePoint.x, scenePoint.y) - marker->pos()))
            return static_cast<int>(i);
    }
    return -1;
}

HomeWall* AreaEditHandler::findJoint(const Vector2& p, int& component, IView2D* view)
{
    // Cleared first, so that a tip from the previous move goes away once the pointer has left the
    // wall end. Without a hit, component keeps the value it came with.
    view->setTipText(QString());
    Vector2 joint;
    HomeWall* wall = CreateAreaHandler::findJointAmong(m_candidateWalls, p, joint, component);
    if (wall)
        view->setTipText(textJoinTip());
    return wall;
}

bool AreaEditHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    HomeArea* area = m_editedArea.get();
    if (!area)
        return false;
    const Vector2 s = view->mapToScene(event);
    const int index = findCornerAt(s);
    const std::vector<HomeAreaPoint*> corners = area->getPolygon();
    // The markers are as fresh as the last updateItems, so the index is checked against the
    // corners the room has now.
    if (index < 0 || index >= static_cast<int>(corners.size()))
        return false;
    m_dragIndex = index;
    m_dragStartPos = corners[index]->position();
    // Moves are measured from the press point, so grabbing a marker off its centre does not make
    // the corner jump to the pointer.
    m_pressScenePos = s;
    // Paired with the emit(false) in mouseReleased or abandonDrag; a new way of ending a drag must
    // send it too.
    m_editor->transforming.emit(true);
    // The constructor records the corner's link and position, so the command has to be made before
    // the first move changes them.
    m_pendingCommand = std::make_unique<AreaPointModifyCommand>(corners[index], area);
    return true;
}

bool AreaEditHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    if (m_dragIndex == -1) {
        if (findCornerAt(view->mapToScene(event)) != -1)
            view->setCursor(Qt::SizeAllCursor);
        else
            view->setTipText(QString());
        // A hover changes only cursor or tip and is reported as not handled.
        return false;
    }
    dragTo(event, view);
    return true;
}

void AreaEditHandler::dragTo(QMouseEvent* event, IView2D* view)
{
    HomeArea* area = m_editedArea.get();
    const std::vector<HomeAreaPoint*> corners = area ? area->getPolygon() : std::vector<HomeAreaPoint*>();
    // Also covers a room that has ended during the drag: the list is then empty, and any index is
    // out of range.
    if (m_dragIndex >= static_cast<int>(corners.size()))
        return;
    // The pointer's way since the press, turned from scene units into metres: 2 * kScale units to
    // the right put t 2 m right of where the corner started. Starting from m_dragStartPos on each
    // move keeps earlier snaps and refused moves from adding up.
    const Vector2 t = m_dragStartPos + (view->mapToScene(event) - m_pressScenePos) / kScale;
    HomeAreaPoint* corner = corners[m_dragIndex];
    std::vector<Vector2> positions;
    for (const HomeAreaPoint* c : corners)
        positions.push_back(c->position());

    HomeWall* wall = nullptr;
    int component = 0;
    if (corner->getLinkWall()) {
        // A corner on a wall end keeps to it against small slips of the hand.
        if ((t - corner->position()).length() < kUnlinkDistance)
            return;
    } else {
        // The pointer itself has to reach the wall end, not t, which differs from it when the
        // marker was grabbed off centre.
        wall = findJoint(view->mapToWorld(event), component, view);
    }
    // Checked where the corner will stand.
    positions[m_dragIndex] = wall ? wall->getPosition(component) : t;
    if (isPolygonCornerMoveValid(positions, m_dragIndex)) {
        if (wall) {
            corner->linkToWall(wall, component);
        } else {
            corner->unlinkWall();
            corner->setPositionSilently(t);
        }
        // Sent after the link or position is settled, so listeners read the corner's new state.
        area->notifyChanged();
    } else {
        // Nothing was changed on this branch: the corner stays at the last accepted place while
        // the pointer goes on.
        view->setTipText(textAreaEdgesCross());
    }
    updateItems();
}

bool AreaEditHandler::mouseReleased(QMouseEvent*, IView2D*)
{
    if (m_dragIndex == -1)
        return false;
    // Cleared before the signal goes out: if a listener changes the selection, onSelectionChanged
    // then finds no drag to abandon, and the command is still there to push.
    m_dragIndex = -1;
    m_editor->transforming.emit(false);
    pushUndoStep(m_pendingCommand.release());
    return true;
}

void AreaEditHandler::abandonDrag()
{
    m_dragIndex = -1;
    m_pendingCommand.reset();
    m_editor->transforming.emit(false);
}
