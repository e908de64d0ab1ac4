#include "plan2d/tools/MoveObjectHandler.h"

#include "document/home/DesignWeight.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/MultipleCommand.h"
#include "foundation/PropertyWidgetRefresh.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace {

QString snapTip()
{
    return QStringLiteral("按住 Ctrl 可关闭吸附");
}

IMovableEntity* movableOf(HomeEntityBase* entity)
{
    return static_cast<IMovableEntity*>(entity->queryInterface(MovableEntityId));
}

// Qt's spatial index files a moved item anew, searching the items of its cell for it, and
// items stacked at one spot share a cell: each step of a drag of many stacked items cost the
// product of their numbers. Such a drag has the plan scene keep a plain list, which a move
// leaves alone, until its end, where the index is built again at once; that costs about a
// search of every item of the scene, which a drag of entities standing apart does not repay.
void indexPlanScene(bool indexed)
{
    if (QGraphicsScene* scene = registeredPlanScene())
        scene->setItemIndexMethod(indexed ? QGraphicsScene::BspTreeIndex : QGraphicsScene::NoIndex);
}

// Whether the selection stands stacked: the entities found where a few of them stand, times
// the entities dragged, outnumber the design's entities many times over. Entities of the
// design beside the selection add at most their own number to a step's searches.
bool standsStacked(const std::vector<HomeEntityBase*>& selection, std::size_t designEntities)
{
    constexpr std::size_t kSamples = 8;
    constexpr std::size_t kRebuildWeight = 64;
    std::vector<Box2d> boxes;
    boxes.reserve(selection.size());
    for (HomeEntityBase* entity : selection)
        boxes.push_back(entity->bounds().boundingBox());
    const std::size_t stride = std::max<std::size_t>(1, boxes.size() / kSamples);
    std::size_t found = 0;
    std::size_t sampled = 0;
    for (std::size_t i = 0; i < boxes.size(); i += stride, ++sampled) {
        const Box2d& at = boxes[i];
        for (const Box2d& box : boxes)
            found += box.min.x <= at.max.x && at.min.x <= box.max.x && box.min.y <= at.max.y && at.min.y <= box.max.y;
    }
    return sampled && boxes.size() * found >= kRebuildWeight * sampled * designEntities;
}

} // namespace

MoveObjectHandler::MoveObjectHandler()
    : m_editor(IObjectEditor::service()),
      m_pressConnection(m_editor->entityPressed, {this, &MoveObjectHandler::onEntityPressed})
{
}

MoveObjectHandler::~MoveObjectHandler() = default;

void MoveObjectHandler::activate()
{
    QGraphicsScene* scene = registeredPlanScene();
    if (m_guideLine || !scene)
        return;
    m_guideLine = new QGraphicsLineItem;
    scene->addItem(m_guideLine);
    m_guideLine->setZValue(PlanStyle::kToolOverlayZ);
    m_guideLine->setPen(PlanStyle::pen(PlanStyle::overlayColor()));
    m_guideLine->hide();
}

void MoveObjectHandler::deactivate()
{
    m_pendingUnmovable = nullptr;
    if (!m_dragged.empty())
        finishDrag(false, IViewService2D::registeredView());
}

void MoveObjectHandler::onEntityPressed(HomeEntityBase* entity, QMouseEvent* event, IView2D* view)
{
    if (movableOf(entity))
        mousePressed(event, view);
}

bool MoveObjectHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier))
        return false;
    const Vector2 p = view->mapToWorld(event);
    const bool copy = event->modifiers() == Qt::ShiftModifier;
    const std::vector<HomeEntityBase*> selection = m_editor->selectedEntities();
    m_dragged.clear();
    m_copies.clear();
    m_pendingUnmovable = nullptr;

    bool hit = false;
    HomeEntityBase* refused = nullptr;
    for (HomeEntityBase* entity : selection) {
        const bool answers = movableOf(entity) && (!copy || entity->queryInterface(ClonableEntityId));
        if (!answers)
            refused = entity;
        if (entity->bounds().contains(p))
            hit = true;
    }
    if (!hit)
        return false;
    if (refused) {
        m_pendingUnmovable = refused; // the next move shows the notice
        return true;
    }
    // A copy the design cannot hold is refused before any of it is made.
    HomeDocument* document = HomeDocument::current();
    if (copy && document && !document->weight().admitCopies(selection))
        return true;
    startDrag(selection, copy, view, event);
    return true;
}

void MoveObjectHandler::startDrag(const std::vector<HomeEntityBase*>& selection, bool copy, IView2D* view,
                                  QMouseEvent* event)
{
    m_copyMode = copy;
    m_dragStart = view->mapToScene(event);
    m_command = std::make_unique<MultipleCommand>();
    if (HomeDocument* document = HomeDocument::current(); document && standsStacked(selection, document->entities().size()))
        indexPlanScene(false);
    for (HomeEntityBase* entity : selection) {
        IMovableEntity* movable = movableOf(entity);
        if (copy) {
            // The copy stays where the source stood; the source itself is dragged.
            auto* clonable = static_cast<IClonableEntity*>(entity->queryInterface(ClonableEntityId));
            HomeEntityBase* clone = clonable->clone();
            m_copies.emplace_back(clone);
            m_command->add(new CreateEntityCommand(clone, false));
        }
        m_dragged.push_back({WeakRef<HomeEntityBase>(entity), movable, movable->position()});
        m_command->add(new EntityTransformCommand(movable, nullptr, nullptr));
    }
    m_editor->transforming.emit(true);
}

bool MoveObjectHandler::dragIntact() const
{
    for (const Dragged& d : m_dragged) {
        if (!d.entity)
            return false;
    }
    return true;
}

bool MoveObjectHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    if (HomeEntityBase* refused = m_pendingUnmovable.get()) {
        m_editor->showUnMoveNotice(refused);
        m_pendingUnmovable = nullptr;
    }
    if (m_dragged.empty())
        return false;
    if (!dragIntact()) {
        finishDrag(false, view);
        return true;
    }
    dragTo(view->mapToScene(event) - m_dragStart, event->modifiers() & Qt::ControlModifier, view);
    return true;
}

void MoveObjectHandler::dragTo(const Vector2& sceneDelta, bool ctrl, IView2D* view)
{
    Vector2 d = sceneDelta;
    const bool lockY = !ctrl && std::fabs(d.y) < kLockDistance;
    const bool lockX = !ctrl && std::fabs(d.x) < kLockDistance;
    if (lockY)
        d.y = 0;
    if (lockX)
        d.x = 0;
    if (m_guideLine) {
        // With both locks the vertical line is the one shown.
        const QRectF r = view->sceneRect();
        if (lockX)
            m_guideLine->setLine(m_dragStart.x + 0.5, r.top(), m_dragStart.x + 0.5, r.bottom());
        else if (lockY)
            m_guideLine->setLine(r.left(), m_dragStart.y + 0.5, r.right(), m_dragStart.y + 0.5);
        m_guideLine->setVisible(lockX || lockY);
    }

    const Vector2 shift = d / PlanStyle::kSceneScale;
    Box2d moved;
    for (Dragged& dragged : m_dragged) {
        dragged.movable->setPosition(dragged.start + shift);
        moved.merge(dragged.entity->bounds().boundingBox());
    }
    Vector2 snap;
    HomeDocument* document = HomeDocument::current();
    const bool snapped = !ctrl && document && document->snapToWallsAndPillars(moved, snap);
    if (snapped) {
        for (Dragged& dragged : m_dragged)
            dragged.movable->setPosition(dragged.movable->position() + snap);
    }
    view->setTipText(snapped || lockX || lockY ? snapTip() : QString());
}

bool MoveObjectHandler::mouseReleased(QMouseEvent* event, IView2D* view)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_pendingUnmovable = nullptr;
    if (m_dragged.empty())
        return false;
    finishDrag(dragIntact(), view);
    return true;
}

void MoveObjectHandler::finishDrag(bool record, IView2D* view)
{
    // Decided on positions, not pixels: a snap can move the entities even when the pointer
    // comes back to its press pixel.
    bool moved = false;
    if (record) {
        for (const Dragged& dragged : m_dragged)
            moved = moved || dragged.movable->position() != dragged.start;
    }
    indexPlanScene(true);
    ICommandManager* commands = ICommandManager::service();
    if (moved && commands) {
        commands->push(m_command.release());
        if (m_dragged.size() == 1)
            refreshPropertyWidget();
    } else {
        m_command.reset(); // its commands hold the entities weakly and destroy nothing
        // The new index files its items at its first query; an item taken out before that is
        // searched for in the list of those waiting.
        if (QGraphicsScene* scene = registeredPlanScene(); scene && !m_copies.empty())
            scene->items(QPointF());
        for (const WeakRef<HomeEntityBase>& copy : m_copies) {
            if (HomeEntityBase* entity = copy.get())
                entity->destroy();
        }
    }
    m_command.reset();
    m_copies.clear();
    m_dragged.clear();
    m_editor->transforming.emit(false);
    if (view)
        view->setTipText(QString());
    if (m_guideLine)
        m_guideLine->hide();
}

bool MoveObjectHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    const std::vector<HomeEntityBase*> selection = m_editor->selectedEntities();
    if (selection.empty())
        return false;
    for (HomeEntityBase* entity : selection) {
        if (!movableOf(entity))
            return false;
    }
    Vector2 step;
    switch (event->key()) {
    case Qt::Key_Up: step.y = 1; break;
    case Qt::Key_Down: step.y = -1; break;
    case Qt::Key_Left: step.x = -1; break;
    case Qt::Key_Right: step.x = 1; break;
    default: return false;
    }
    ICommandManager* commands = ICommandManager::service();
    if (!commands)
        return false;
    m_editor->transforming.emit(true);
    // 7 screen pixels, or one with Ctrl, at any zoom.
    const float metres = (event->modifiers() & Qt::ControlModifier) ? 1.0f / PlanStyle::kSceneScale : 0.1f;
    step = step * metres / view->zoom();
    // Pushed once every entity has moved; a nudge cut short is taken back whole.
    PendingCommand<MultipleCommand> nudge;
    nudge = std::make_unique<MultipleCommand>();
    for (HomeEntityBase* entity : selection) {
        IMovableEntity* movable = movableOf(entity);
        const Vector2 target = movable->position() + step;
        nudge->add(new EntityTransformCommand(movable, nullptr, nullptr));
        movable->setPosition(target);
    }
    commands->push(nudge.release());
    m_editor->transforming.emit(false);
    return true;
}
