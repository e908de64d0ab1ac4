/*
 * Lets a single selected entity be resized with grips that follow its geometry. A selection change
 * looks up the resizable interface and connects the grips to the entity's geometry signal, so the
 * changes a drag makes bring the grips along. The press stores the entity's state and prepares a
 * command; every move computes the new size from that stored state; the release pushes the command
 * if position or size differ. m_activeGrip is -1 whenever no drag is under way, and the mouse
 * methods decide by it.
 */
#include "plan2d/tools/ResizeObjectHandler.h"

#include "foundation/ClampedCast.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/PropertyWidgetRefresh.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <cmath>

namespace {

// Each grip's rectangle relative to the point it belongs to, so that it lies outside the
// entity's frame.
const QPointF kGripCorner[ResizeObjectHandler::kGripCount] = {
    {-6, 0}, {0, 0}, {0, -6}, {0, -12}, {-6, -12}, {-12, -12}, {-12, -6}, {-12, 0},
};

// Entry i suits grip i of an unturned entity. The list repeats after four entries because opposite
// grips pull along the same line.
const Qt::CursorShape kDirectionCursor[ResizeObjectHandler::kGripCount] = {
    Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
    Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
};

// Where the origin lies along a side of the box, as a share of the side; the middle for a
// side of no length.
float originShare(float distance, float length)
{
    // A side from -0.5 to 1.5 has length 2, which gives 0.25 for its low end and 0.75 for its high
    // end.
    return length != 0 ? std::fabs(distance) / length : 0.5f;
}

} // namespace

ResizeObjectHandler::ResizeObjectHandler()
    : m_editor(IObjectEditor::service()),
      m_selectionConnection(m_editor->selectionChanged, {this, &ResizeObjectHandler::onSelectionChanged}),
      m_transformingConnection(m_editor->transforming, {this, &ResizeObjectHandler::onTransforming})
{
}

ResizeObjectHandler::~ResizeObjectHandler() = default;

void ResizeObjectHandler::activate()
{
    QGraphicsScene* scene = registeredPlanScene();
    if (m_grips[0] || !scene)
        return;
    for (int i = 0; i < kGripCount; ++i) {
        auto* grip = new QGraphicsRectItem(QRectF(kGripCorner[i], QSizeF(kGripSize, kGripSize)));
        scene->addItem(grip);
        grip->setZValue(PlanStyle::kToolOverlayZ);
        grip->setPen(Qt::NoPen);
        grip->setBrush(PlanStyle::overlayColor());
        grip->hide();
        m_grips[i] = grip;
    }
}

void ResizeObjectHandler::setGripsVisible(bool visible)
{
    for (QGraphicsRectItem* grip : m_grips) {
        if (grip)
            grip->setVisible(visible);
    }
}

void ResizeObjectHandler::onSelectionChanged(IObjectEditor* editor)
{
    // A drag must end before the pointers below are cleared, because moves and the release use
    // m_resizable while a grip is active.
    if (m_activeGrip != -1)
        abandonDrag();
    m_geometryConnection.reset();
    m_resizable = nullptr;
    m_target = nullptr;
    setGripsVisible(false);
    if (editor->selectionSize() != 1)
        return;
    HomeEntityBase* entity = editor->firstSelected();
    m_resizable = static_cast<IResizableEntity*>(entity->queryInterface(ResizableEntityId));
    if (!m_resizable)
        return;
    m_target = entity;
    m_geometryConnection = std::make_unique<SignalSafer<void(HomeEntityBase*)>>(
        entity->geometryChanged, SignalSafer<void(HomeEntityBase*)>::Slot(this, &ResizeObjectHandler::placeGrips));
    m_geometryConnection->bind(entity);
    // The signal reports later changes, so the first placement is made here.
    placeGrips(entity);
    setGripsVisible(true);
    // Mode 0 keeps grips 2 and 6, the two that change the width alone.
    if (m_resizable->resizeMode() == 0) {
        for (int i = 0; i < kGripCount; ++i) {
            if (m_grips[i] && i != 2 && i != 6)
                m_grips[i]->hide();
        }
    }
}

void ResizeObjectHandler::placeGrips(HomeEntityBase* entity)
{
    if (!m_grips[0])
        return;
    const OrientedRect2d bounds = entity->bounds();
    Vector2 c0, c1, c2, c3;
    bounds.corners(c0, c1, c2, c3);
    // The order must match kGripCorner and the cases in resizeTo: even indices are side middles,
    // odd ones corners. c2 and c3 are the upper corners, c1 and c3 the right ones.
    const Vector2 points[kGripCount] = {
        (c2 + c3) * 0.5f, c3, (c1 + c3) * 0.5f, c1, (c0 + c1) * 0.5f, c0, (c0 + c2) * 0.5f, c2,
    };
    const qreal angle = bounds.axis().angle();
    for (int i = 0; i < kGripCount; ++i) {
        m_grips[i]->setPos(points[i].toScenePoint());
        m_grips[i]->setRotation(angle);
    }
}

int ResizeObjectHandler::gripAt(const Vector2& scenePoint) const
{
    for (int i = 0; i < kGripCount; ++i) {
        const QGraphicsRectItem* grip = m_grips[i];
        if (grip && grip->isVisible() && containsInItemFrame(grip, grip->rect(), scenePoint))
            return i;
    }
    return -1;
}

// Rounds the grip's rotation to eighths of a turn and shifts the cursor table by that many
// entries. At 90 degrees the sum is 292.5 / 45 = 6.5, cut to 6, so grip 0 gets entry 6, the
// horizontal cursor.
Qt::CursorShape ResizeObjectHandler::gripCursor(int i) const
{
    // The rotation is the object's, which a file may give any value: whole turns are taken off.
    const int turn = clampToInt((360.0 - withinOneTurn(m_grips[i]->rotation(), 360.0) + 22.5) / 45.0);
    return kDirectionCursor[((turn + i) % kGripCount + kGripCount) % kGripCount];
}

bool ResizeObjectHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() != Qt::LeftButton || !m_target)
        return false;
    m_activeGrip = gripAt(view->mapToScene(event));
    if (m_activeGrip == -1)
        return false;
    m_pressPixel = event->pos();
    m_pressBounds = m_target->bounds();
    m_pressPosition = m_resizable->position();
    m_pressSize = m_resizable->size();
    // Prepared before the entity changes; the release either pushes it or drops it.
    m_pendingCommand = std::make_unique<EntityTransformCommand>(m_resizable, m_resizable, nullptr);
    m_editor->transforming.emit(true);
    return true;
}

bool ResizeObjectHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    if (m_activeGrip == -1) {
        // With no grip held, a move with a button or modifier down is left alone, so a drag of
        // another handler is not taken over.
        if (event->modifiers() != Qt::NoModifier || event->buttons() != Qt::NoButton)
            return false;
        const int i = gripAt(view->mapToScene(event));
        if (i == -1)
            return false;
        view->setCursor(gripCursor(i));
        m_editor->hideHover();
        return true;
    }
    // From the press state and the whole displacement, never from the previous move.
    resizeTo(view->mapToWorld(event) - view->mapToWorld(m_pressPixel));
    return true;
}

void ResizeObjectHandler::resizeTo(const Vector2& delta)
{
    const Vector2 axis = m_resizable->widthAxis();
    const Vector2 d = axis.toLocal(delta.x, delta.y);
    const Box2d& box = m_pressBounds.localBox();
    const float w = box.size().x;
    const float h = box.size().y;
    // A side grip moves the origin by its share of the drag, which holds the opposite side still
    // if the box scales about its origin. With x from -0.5 to 1.5, grip 2 and d.x = 1, W becomes 3
    // and the origin moves 0.25; the left side stays at 0.25 - 0.75 = -0.5.
    const float rx0 = originShare(box.min.x, w);
    const float rx1 = originShare(box.max.x, w);
    const float ry0 = originShare(box.min.y, h);
    float W = w;
    float H = h;
    Vector2 o;
    switch (m_activeGrip) {
    case 0: H = h + d.y; o = Vector2(0, d.y * ry0); break;
    case 1: W = w + d.x; H = h + d.y; o = d * 0.5f; break;
    case 2: W = w + d.x; o = Vector2(d.x * rx0, 0); break;
    case 3: W = w + d.x; H = h - d.y; o = d * 0.5f; break;
    case 4: H = h - d.y; o = Vector2(0, d.y * 0.5f); break;
    case 5: W = w - d.x; H = h - d.y; o = d * 0.5f; break;
    case 6: W = w - d.x; o = Vector2(d.x * rx1, 0); break;
    case 7: W = w - d.x; H = h + d.y; o = d * 0.5f; break;
    default: return;
    }
    // This also catches a grip dragged past the opposite side, where the size turns negative.
    if (W <= kMinSize || H <= kMinSize)
        return; // the entity keeps its last accepted size
    const Vector2 position = m_pressBounds.origin() + axis.fromLocal(o.x, o.y);
    // The new size fits only together with the shifted position, so a refused position leaves the
    // size alone too.
    if (m_resizable->setPosition(position))
        m_resizable->setSize(Vector2(W, H));
}

bool ResizeObjectHandler::mouseReleased(QMouseEvent* event, IView2D*)
{
    if (m_activeGrip == -1 || event->button() != Qt::LeftButton)
        return false;
    m_activeGrip = -1;
    // Recorded when the entity changed, whatever pixel the pointer came back to.
    const bool changed = m_resizable->position() != m_pressPosition || m_resizable->size() != m_pressSize;
    ICommandManager* commands = ICommandManager::service();
    if (changed && commands)
        commands->push(m_pendingCommand.release());
    m_pendingCommand.reset();
    m_editor->transforming.emit(false);
    refreshPropertyWidget();
    return true;
}

void ResizeObjectHandler::abandonDrag()
{
    // Emitting false below brings the grips back from the faded look that the press gave them.
    m_activeGrip = -1;
    m_pendingCommand.reset();
    m_editor->transforming.emit(false);
}

void ResizeObjectHandler::onTransforming(bool on)
{
    for (QGraphicsRectItem* grip : m_grips) {
        if (grip)
            setShapeAlpha(grip, on ? IObjectEditor::kFadedAlpha : 1.0);
    }
}
