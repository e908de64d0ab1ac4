/*
 * Draws chains of walls from pointer, wheel and key input. Without a preview wall mouseMoved looks
 * for a start joint; with one it sets the far end, then looks for an end joint or, failing that,
 * an alignment. A left click or Enter leads to finishOrClose, which links the start and records
 * the undo step; unless the chain closes, the caller then makes the next preview with
 * startSegment. The start joint must describe the beginning of the current segment until
 * finishSegment has used it. While the tool is active a hook on CreateWallCommand keeps it in step
 * with undo and redo.
 */
#include "plan2d/tools/CreateWallViewHandler.h"

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "document/materials/MaterialListFile.h"
#include "document/materials/RenderMaterial.h"
#include "document/walls/WallLink.h"
#include "foundation/CreateWallCommand.h"
#include "foundation/MultipleCommand.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/tools/CurrentDocumentWalls.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/PreviewEntity.h"
#include "plan2d/tools/ToolTexts.h"
#include "plan2d/tools/WallPositionsCommand.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr float kScale = PlanStyle::kSceneScale;

HomeWall* asWall(HomeEntityBase* entity)
{
    return dynamic_cast<HomeWall*>(entity);
}

// The square of the joint marker around a wall of thickness t; `grow` widens it.
QRectF markerRect(float thickness, qreal margin, qreal grow)
{
    const qreal side = thickness * kScale;
    // The square need not be centred: a side of 24 with margin 1.5 and grow 2 runs from -13.5 to
    // 12.5.
    return QRectF(-side / 2 - margin, -side / 2 - margin, side + grow, side + grow);
}

// Whether v lies within the alignment tolerance of the first end value, else of the second;
// the matched value goes to `to`.
bool alignsWith(float v, float end1, float end2, float& to)
{
    // The first end wins even where the second is nearer: 1.15 against the ends 1.0 and 1.2 gives
    // 1.0. Without a match `to` keeps its value.
    for (float end : {end1, end2}) {
        if (std::fabs(v - end) < CreateWallViewHandler::kAlignTolerance) {
            to = end;
            return true;
        }
    }
    return false;
}

} // namespace

CreateWallViewHandler::CreateWallViewHandler() = default;

CreateWallViewHandler::~CreateWallViewHandler()
{
    // The hook calls into this object and must not outlive it. A handler that is not active leaves
    // the hook alone, as another one may have set it.
    if (m_hookInstalled)
        CreateWallCommand::setDrawingHook({});
}

HomeWall* CreateWallViewHandler::previewWall() const
{
    return m_previewWall.get();
}

HomeWall* CreateWallViewHandler::startJointWall() const
{
    return m_startJointWall.get();
}

HomeWall* CreateWallViewHandler::endJointWall() const
{
    return m_endJointWall.get();
}

HomeWall* CreateWallViewHandler::createWall()
{
    auto* wall = new HomeWall;
    for (RenderMaterial* material : {wall->getFace0Material(), wall->getFace1Material(),
                                     wall->getEdge0Material(), wall->getEdge1Material()})
        loadMaterialFile(*material, kWallMaterialFile);
    return wall;
}

void CreateWallViewHandler::refreshCandidates()
{
    m_candidateWalls = currentDocumentWalls();
}

bool CreateWallViewHandler::findJoint(const Vector2& p, HomeWall* w, Vector2& out, int& component)
{
    // Ends are tried before the body, so a point near a corner joins the corner instead of making
    // a T-joint beside it. out and component are written on a hit and otherwise left as they were.
    const int end = w->hitTestEnd(p);
    if (end != HomeWall::kNoEnd) {
        out = w->getPosition(end);
        component = end;
        return true;
    }
    // The rectangle test works in scene units, hence the scaling of p; the foot below is computed
    // in metres. Free walls can be joined at their ends but not along the body.
    if (w->getDirection() != HomeWall::Free && w->hitTestSceneRect(p * kScale)) {
        out = w->getSegment().projectPoint(p);
        component = HomeWall::Body;
        return true;
    }
    return false;
}

bool CreateWallViewHandler::isFoldBack(HomeWall* w, HomeWall* j, int c)
{
    const int direction = w->getDirection();
    if (direction == HomeWall::Free)
        return false;
    // From a point on the body, a segment along the same axis overlaps j whichever way it runs.
    if (c == HomeWall::Body)
        return direction == j->getDirection();

    // Other walls may meet at the same end of j, and the segment could run back over one of those
    // instead, so they are tested too.
    std::vector<std::pair<HomeWall*, int>> meeting{{j, c}};
    std::vector<WallLink*> links;
    j->collectJoints(c, links);
    for (WallLink* link : links)
        meeting.emplace_back(link->target(), link->targetComponent());

    const Vector2 f = w->position2() - w->position1();
    for (const auto& [t, tc] : meeting) {
        if (!t || t->getDirection() != direction)
            continue;
        // e points along t towards the joint, f along the new segment away from it. If t runs from
        // x = 0 to 4 and is joined at its end, e.x is 4; a segment drawn back to x = 3 has f.x =
        // -1 and the product -4, a fold. Drawn on to x = 5 it gives +4 and is allowed.
        const Vector2 e = tc == HomeWall::End ? t->position2() - t->position1() : t->position1() - t->position2();
        const float product = direction == HomeWall::AlongX ? e.x * f.x : e.y * f.y;
        if (product < 0)
            return true;
    }
    return false;
}

void CreateWallViewHandler::ensureOverlays()
{
    QGraphicsScene* scene = registeredPlanScene();
    // m_overlayScene turns null when its scene is destroyed, so the items are then made again in
    // the next scene. It also guards the raw item pointers: code that touches them tests it first.
    if (!scene || scene == m_overlayScene)
        return;
    m_overlayScene = scene;
    m_jointMarker = addJointMarker(scene);

    m_lengthIndicator = new QGraphicsDistanceIndicator(nullptr, scene);
    m_lengthIndicator->hide();

    m_alignLine = scene->addLine(QLineF(), PlanStyle::pen(PlanStyle::overlayColor()));
    m_alignLine->setZValue(PlanStyle::kToolOverlayZ);
    m_alignLine->hide();
}

void CreateWallViewHandler::activate()
{
    refreshCandidates();
    ensureOverlays();
    CreateWallCommand::setDrawingHook([this](CreateWallCommand* command, bool undone) {
        onWallCommand(command, undone);
    });
    // Tells the destructor that the hook is still set, in case the tool is destroyed without
    // deactivate.
    m_hookInstalled = true;
    m_startJointWall = nullptr;
    m_endJointWall = nullptr;
}

void CreateWallViewHandler::deactivate()
{
    // Takes away the segment under way; the finished ones are steps of their own and stay.
    discardPreview(m_previewWall);
    if (m_overlayScene) {
        m_jointMarker->hide();
        hideGuides();
    }
    CreateWallCommand::setDrawingHook({});
    m_hookInstalled = false;
    WithButtonViewHandler::deactivate();
}

void CreateWallViewHandler::hideGuides()
{
    if (!m_overlayScene)
        return;
    m_lengthIndicator->hide();
    m_alignLine->hide();
}

bool CreateWallViewHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    // Walls can come and go between two moves, so the list is collected anew each time.
    refreshCandidates();
    ensureOverlays();
    HomeWall* w = m_previewWall.get();
    if (!w)
        return lookForStart(event, view);

    const Vector2 a = w->position1();
    Vector2 p = view->mapToWorld(event);
    if (event->modifiers() & Qt::ControlModifier) {
        w->setDirection(HomeWall::Free);
    } else {
        const float angle = (p - a).angle();
        // Odd quadrants lie around the X axis and even ones around Y: 10 degrees gives ceil(55 /
        // 90) = 1, 80 degrees gives ceil(125 / 90) = 2.
        const int quadrant = static_cast<int>(std::ceil((angle + 45) / 90));
        const int octant = static_cast<int>(std::ceil((angle + 22.5f) / 45));
        // Even octants are the diagonals: 45 degrees gives ceil(67.5 / 45) = 2, and the tip then
        // says that Ctrl draws a free wall. Near an axis, as at 10 degrees with octant 1, the
        // thickness tip shows.
        view->setTipText(octant % 2 == 0 ? QStringLiteral("按住 Ctrl 画自由墙") : textWallThicknessTip());
        if (quadrant % 2 == 1) {
            w->setDirection(HomeWall::AlongX);
            p.y = a.y;
        } else {
            p.x = a.x;
            w->setDirection(HomeWall::AlongY);
        }
    }
    // Measured after p was put on the axis. From a = (0, 0) a pointer at (0.04, 0.035) is more
    // than 0.05 away, but held along X it leaves 0.04, and the end stays where it was.
    if ((p - a).length() < kMinSegmentLength)
        return true;

    w->setPosition2(p);
    rememberDirection(w);
    if (m_overlayScene) {
        m_lengthIndicator->setPoints(a, w->position2());
        m_lengthIndicator->setHighlighted(false);
        m_lengthIndicator->show();
    }
    // The pointer has set the length again, so digits typed before no longer apply.
    m_typedLength.clear();

    HomeWall* startWall = m_startJointWall.get();
    // Has to follow setPosition2, since the test reads the segment's new direction. leftPress
    // makes the same test and refuses the click.
    if (startWall && isFoldBack(w, startWall, m_startJointComp)) {
        view->setCursor(Qt::ForbiddenCursor);
        return true;
    }
    view->widget()->unsetCursor();
    snapEnd(w->position2(), view);
    return true;
}

bool CreateWallViewHandler::lookForStart(QMouseEvent* event, IView2D* view)
{
    const Vector2 p = view->mapToWorld(event);
    const Vector2 s = view->mapToScene(event);
    view->setTipText(QString());
    m_startJointWall = nullptr;
    // Without overlay items no start joint is looked for, and a chain then starts at the bare
    // pointer position.
    if (!m_overlayScene)
        return false;
    // The first wall that is hit wins, in the order of the candidate list, not the nearest one.
    // The tip set below says that the new wall will connect.
    for (const WeakRef<HomeWall>& candidate : m_candidateWalls) {
        HomeWall* wall = candidate.get();
        Vector2 joint;
        int component = 0;
        if (wall && findJoint(p, wall, joint, component)) {
            m_jointMarker->setPos(joint.toScenePoint());
            m_jointMarker->setRect(markerRect(wall->thickness(), 1.5, 2));
            m_startJointWall = wall;
            m_startJointComp = component;
            view->setTipText(QStringLiteral("连接"));
            break;
        }
    }
    // With no joint the marker follows the pointer itself and keeps the size it had last.
    if (!m_startJointWall)
        m_jointMarker->setPos(s.x, s.y);
    m_jointMarker->show();
    return false;
}

bool CreateWallViewHandler::isEndCandidate(HomeWall* c) const
{
    HomeWall* w = m_previewWall.get();
    // Reads the preview wall without a null check, so callers must have one.
    return c && c != w && !w->hasLinkTo(c) && c != m_startJointWall.get();
}

bool CreateWallViewHandler::findEndJoint(const Vector2& p, float reach, Vector2& joint)
{
    HomeWall* w = m_previewWall.get();
    // Cleared before the search, so a joint from an earlier move does not survive a miss.
    m_endJointWall = nullptr;
    for (const WeakRef<HomeWall>& candidate : m_candidateWalls) {
        HomeWall* c = candidate.get();
        if (!isEndCandidate(c))
            continue;
        int component = 0;
        // findJoint may have filled `joint` for a wall that is then passed over, so the point
        // counts only when this method returns true.
        if (!findJoint(p, c, joint, component) || (joint - p).length() > reach)
            continue;
        // No T-joint onto a parallel wall.
        if (component == HomeWall::Body && c->getDirection() == w->getDirection())
            continue;
        m_endJointWall = c;
        m_endJointComp = component;
        return true;
    }
    return false;
}

void CreateWallViewHandler::snapEnd(const Vector2& p, IView2D* view)
{
    Vector2 joint;
    // An infinite reach leaves the decision to the hit tests of findJoint. Only the marker moves
    // onto the joint here; the wall's end is brought there by closeChain when the segment is
    // finished.
    if (findEndJoint(p, std::numeric_limits<float>::infinity(), joint) && m_overlayScene) {
        m_jointMarker->setPos(joint.toScenePoint());
        m_jointMarker->setRect(markerRect(m_endJointWall->thickness(), 1, 1));
    }
    if (m_endJointWall)
        view->setTipText(QStringLiteral("闭合"));
    if (m_overlayScene)
        m_jointMarker->setVisible(m_endJointWall.get() != nullptr);
    // A joint takes precedence: aligning would move the end away from the place where the joint
    // was found.
    if (!m_endJointWall)
        alignEnd(p, view);
}

void CreateWallViewHandler::alignEnd(const Vector2& p, IView2D* view)
{
    HomeWall* w = m_previewWall.get();
    // A wall held along X can only slide its end in x, so it aligns in x alone, and one along Y in
    // y alone. A free wall may do either, x being tried first.
    const bool alignX = w->getDirection() != HomeWall::AlongY;
    const bool alignY = w->getDirection() != HomeWall::AlongX;
    int axis = -1;
    float value = 0;
    for (const WeakRef<HomeWall>& candidate : m_candidateWalls) {
        HomeWall* c = candidate.get();
        if (!isEndCandidate(c))
            continue;
        const Vector2 c1 = c->position1();
        const Vector2 c2 = c->position2();
        if (alignX && alignsWith(p.x, c1.x, c2.x, value))
            axis = 0;
        else if (alignY && alignsWith(p.y, c1.y, c2.y, value))
            axis = 1;
        // The first wall with a match decides, even if a later one has an end closer to p.
        if (axis >= 0)
            break;
    }

    if (axis < 0) {
        if (m_overlayScene)
            m_alignLine->hide();
        return;
    }
    const QRectF rect = view->sceneRect();
    const qreal line = value * kScale + 0.5;
    if (axis == 0) {
        if (m_overlayScene)
            m_alignLine->setLine(line, rect.top(), line, rect.bottom());
        // Just the matched coordinate is replaced, so a wall held along X stays level: its end
        // (3.9, 1) beside a wall end at x = 4 becomes (4, 1).
        w->setPosition2(Vector2(value, w->position2().y));
    } else {
        if (m_overlayScene)
            m_alignLine->setLine(rect.left(), line, rect.right(), line);
        w->setPosition2(Vector2(w->position2().x, value));
    }
    if (m_overlayScene)
        m_alignLine->show();
}

bool CreateWallViewHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() == Qt::LeftButton)
        return leftPress(event, view);
    // Drops the segment under way and ends the chain; with no segment the right button is reported
    // as not handled.
    if (event->button() == Qt::RightButton && m_previewWall) {
        discardSegment(view);
        return true;
    }
    return false;
}

bool CreateWallViewHandler::leftPress(QMouseEvent* event, IView2D* view)
{
    HomeWall* w = m_previewWall.get();
    HomeWall* startWall = m_startJointWall.get();
    if (w && startWall && isFoldBack(w, startWall, m_startJointComp))
        return true;
    const Vector2 p = view->mapToWorld(event);
    if (w && (p - w->position1()).length() < kMinSegmentLength)
        return true;

    if (w) {
        // The next segment starts at the wall's end, not at the pointer: with the pointer at (3.9,
        // 0.3) and the end held and aligned at (4, 0), it starts at (4, 0).
        const Vector2 s = w->position2();
        if (!finishOrClose(w, view))
            m_previewWall = startSegment(s, true);
    } else {
        m_previewWall = startSegment(chainStart(p), true);
    }
    if (m_overlayScene)
        m_jointMarker->hide();
    return true;
}

Vector2 CreateWallViewHandler::chainStart(const Vector2& p) const
{
    const HomeWall* wall = m_startJointWall.get();
    if (!wall)
        return p;
    if (m_startJointComp == HomeWall::Body)
        return wall->getSegment().projectPoint(p);
    return wall->getPosition(m_startJointComp);
}

HomeWall* CreateWallViewHandler::startSegment(const Vector2& s, bool presetThickness)
{
    HomeWall* wall = createWall();
    if (presetThickness)
        wall->setThickness(selectedThickness());
    wall->setPreview(true);
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(wall);
    wall->setPosition1(s, true);
    // Both ends lie at s, so the wall has no length until the pointer moves or a length is typed.
    // applyTypedLength covers that case with the remembered direction.
    wall->setPosition2(s);
    return wall;
}

CreateWallCommand* CreateWallViewHandler::finishSegment(HomeWall* w)
{
    HomeWall* startWall = m_startJointWall.get();
    // A joint that holds as many walls as one may leaves the new wall free of it.
    if (startWall && (!startWall->isAlive() || !HomeWall::canLink(w, HomeWall::Start, startWall, m_startJointComp)))
        startWall = nullptr;
    if (startWall)
        HomeWall::linkWalls(w, HomeWall::Start, startWall, m_startJointComp);
    auto* command = new CreateWallCommand(w);
    // Records the joint really made, null if it was refused above, so that undo can hand it back
    // in onWallCommand.
    command->setStartJoint(startWall, m_startJointComp);
    command->setStartPoint(w->position1());
    // The joint may move on now that the command holds the old one; from here it describes the
    // start of the next segment.
    m_startJointWall = w;
    m_startJointComp = HomeWall::End;
    // From here the wall is an ordinary one, and the caller can let m_previewWall point elsewhere
    // without discarding it.
    w->setPreview(false);
    return command;
}

bool CreateWallViewHandler::finishOrClose(HomeWall* w, IView2D* view)
{
    // Runs before the end is tested, so that canLink sees the wall with its start already linked.
    CreateWallCommand* segment = finishSegment(w);
    HomeWall* endWall = m_endJointWall.get();
    const bool closes =
        endWall && endWall->isAlive() && HomeWall::canLink(w, HomeWall::End, endWall, m_endJointComp);
    if (closes) {
        pushUndoStep(closeChain(w, segment));
        view->setTipText(QString());
        // Nothing of the chain is kept, so the next move looks for a fresh start joint and the
        // next click begins a new chain.
        m_previewWall = nullptr;
        m_startJointWall = nullptr;
        m_endJointWall = nullptr;
        hideGuides();
    } else {
        pushUndoStep(segment);
    }
    refreshCandidates();
    return closes;
}

ICommand* CreateWallViewHandler::closeChain(HomeWall* w, CreateWallCommand* segment)
{
    HomeWall* e = m_endJointWall.get();
    const int k = m_endJointComp;
    // Closing moves the new wall and, through its joints, walls finished before; the undo
    // step has to put them back.
    std::vector<HomeEntityBase*> entities;
    HomeDocument::current()->collectEntities(entities, HomeWall::kTypeId);
    std::vector<HomeWall*> walls;
    for (HomeEntityBase* entity : entities)
        walls.push_back(asWall(entity));
    // Has to be made before linking and snapping move anything, as it takes the positions to go
    // back to.
    auto* moves = new WallPositionsCommand(walls);

    HomeWall::linkWalls(w, HomeWall::End, e, k);
    // Putting just the end of an axis-held wall on the joint could tilt it, so the joined wall
    // does the fitting. A free wall may take any slope, and its end goes straight to the joint
    // point.
    if (w->getDirection() != HomeWall::Free)
        e->snapLinkedWall(w);
    else
        w->setPosition2(k == HomeWall::Body ? e->getSegment().projectPoint(w->position2()) : e->getPosition(k));

    // Walls that did not move are dropped; if none is left, the segment alone is the undo step.
    moves->keepChanged();
    if (moves->isEmpty()) {
        delete moves;
        return segment;
    }
    auto* step = new MultipleCommand;
    step->add(segment);
    step->add(moves);
    return step;
}

void CreateWallViewHandler::discardSegment(IView2D* view)
{
    discardPreview(m_previewWall);
    // Without this the next chain would start at the end of the last finished wall.
    m_startJointWall = nullptr;
    m_endJointWall = nullptr;
    hideGuides();
    view->setTipText(QString());
    view->widget()->unsetCursor();
}

void CreateWallViewHandler::rememberDirection(HomeWall* w)
{
    Vector2 direction = w->getDirectionFrom(HomeWall::Start);
    // A wall without length has no direction and leaves the memory alone. One from (0, 0) to (0,
    // 3) stores (0, 1) and its direction mode.
    if (direction.normalise() > 0) {
        m_lastDirection = direction;
        m_lastDirectionMode = w->getDirection();
    }
}

bool CreateWallViewHandler::wheelTurned(QWheelEvent* event, IView2D*)
{
    // Shift must be the sole modifier; Shift with Ctrl is not handled here.
    if (event->modifiers() != Qt::ShiftModifier)
        return false;
    // The index stops at both ends instead of wrapping: from 0.24 m a further turn up stays at
    // 0.24 m. The choice also holds without a preview and applies to the next segment.
    if (event->angleDelta().y() > 0)
        m_thicknessIndex = std::min(m_thicknessIndex + 1, 2);
    else
        m_thicknessIndex = std::max(m_thicknessIndex - 1, 0);
    if (HomeWall* w = m_previewWall.get())
        w->setThickness(selectedThickness());
    return true;
}

bool CreateWallViewHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    HomeWall* w = m_previewWall.get();
    if (!w)
        return WithButtonViewHandler::keyPressed(event, view);

    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt's codes for the digit keys equal the character codes, so the key converts directly. A
        // seventh digit is ignored, which makes 999999 mm the longest input.
        if (m_typedLength.size() < kMaxTypedDigits)
            m_typedLength.append(QChar(key));
    } else if (key == Qt::Key_Backspace) {
        m_typedLength.chop(1);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_typedLength.isEmpty()) {
        // A length too short for a wall finishes nothing; the digits stay for Backspace.
        if (typedMetres() >= kMinSegmentLength) {
            // A typed end that lands on a joint (back on the chain's start) closes the chain
            // there, as a click on it does.
            Vector2 joint;
            // Called for its effect on m_endJointWall, which finishOrClose reads; the point itself
            // is not needed.
            findEndJoint(w->position2(), kTypedJointTolerance, joint);
            m_typedLength.clear();
            const Vector2 end = w->position2();
            if (finishOrClose(w, view)) {
                if (m_overlayScene)
                    m_jointMarker->hide();
                return true;
            }
            // The next segment keeps the wall's own thickness, not the preset.
            HomeWall* next = startSegment(end, false);
            m_previewWall = next;
            w = next;
        }
    } else {
        return WithButtonViewHandler::keyPressed(event, view);
    }

    // Also reached after Enter has started a new segment, whose digits were just cleared.
    if (m_typedLength.isEmpty()) {
        if (m_overlayScene)
            m_lengthIndicator->setHighlighted(false);
        return true;
    }
    applyTypedLength(w);
    return true;
}

float CreateWallViewHandler::typedMetres() const
{
    // Through double: the float nearest to the millimetres' metres, where 0.001f, itself a
    // little off, puts 3000 mm a float step beyond 3 m.
    return static_cast<float>(m_typedLength.toInt() / 1000.0);
}

void CreateWallViewHandler::applyTypedLength(HomeWall* w)
{
    if (m_overlayScene)
        m_lengthIndicator->setHighlighted(true);
    const float length = typedMetres();
    // The wall follows each digit: typing 3000 passes 0.003 and 0.03 m, which leave it alone, then
    // sets 0.3 m and 3 m.
    if (length < kMinSegmentLength)
        return;
    Vector2 u = w->getDirectionFrom(HomeWall::Start);
    if (u.normalise() == 0) {
        // Nothing drawn yet: carry on the way the last segment ran.
        w->setDirection(m_lastDirectionMode);
        u = m_lastDirection;
    }
    w->setPosition2(w->position1() + u * length);
    rememberDirection(w);
    // A joint found by the last pointer move no longer fits the typed end. Enter searches again,
    // within the much smaller reach.
    m_endJointWall = nullptr;
    if (m_overlayScene) {
        m_lengthIndicator->setPoints(w->position1(), w->position2());
        m_lengthIndicator->show();
    }
}

void CreateWallViewHandler::onWallCommand(CreateWallCommand* command, bool undone)
{
    HomeWall* w = m_previewWall.get();
    HomeWall* wall = asWall(command->wall());
    if (w && wall) {
        // If the undone wall is the one the chain starts from, the preview goes back to that
        // wall's own start and takes over its start joint; its far end stays. Undoing an older
        // wall leaves the chain as it is.
        if (undone) {
            // Only the segment the chain now starts from hands its start back.
            if (m_startJointWall.get() == wall && m_startJointComp == HomeWall::End) {
                m_startJointWall = asWall(command->startJointWall());
                m_startJointComp = command->startJointComponent();
                w->setPosition1(wall->position1());
            }
        } else {
            // A redone wall takes the chain along only if it began at the same joint and point as
            // the preview. The point matters when both have no joint, since two unrelated starts
            // would then look alike. The exact comparison works after an undo, which copied the
            // start from this very wall.
            const bool startsHere = m_startJointWall.get() == asWall(command->startJointWall())
                && (!m_startJointWall || m_startJointComp == command->startJointComponent())
                && w->position1() == wall->position1();
            if (startsHere) {
                m_startJointWall = wall;
                m_startJointComp = HomeWall::End;
                w->setPosition1(wall->position2());
            }
        }
    }
    // Undo and redo remove and restore walls, so the list is collected again even when no segment
    // is under way.
    refreshCandidates();
}
