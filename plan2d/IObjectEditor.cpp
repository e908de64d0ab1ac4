/*
 * Keeps the list of selected entities and the frames, axes and property popup that go with it,
 * along with the hover frame. Each selected entity has a SelectionRecord, found by entity in
 * m_records and by index in m_selection; the record listens to its entity and calls back when it
 * moves, hides or ends. Dropping a record leaves a null gap that selection() closes later, so code
 * reading m_selection directly must expect nulls. Graphics items are touched only while the scene
 * pointer stored beside them is set, because a scene deletes its items. Most changes finish with
 * announce().
 */
#include "plan2d/IObjectEditor.h"

#include "foundation/ClampedCast.h"

#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityZOffsetCommand.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/MultipleCommand.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/IPropertyManager.h"
#include "plan2d/QUnMoveNotice.h"
#include "plan2d/SelectionFrames.h"
#include "plan2d/items/QGraphicsArrow.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

const float kScale = PlanStyle::kSceneScale;

} // namespace

IObjectEditor* IObjectEditor::service()
{
    // The result is null when the registered service is missing or of another type, so callers
    // must check it.
    return dynamic_cast<IObjectEditor*>(ServiceRegistry::instance()->getService(kServiceId));
}

// m_entity can read null once the entity has ended, so m_key keeps the address under which
// m_records holds the record.
IObjectEditor::SelectionRecord::SelectionRecord(IObjectEditor* editor, HomeEntityBase* entity, QGraphicsScene* scene)
    : m_editor(editor), m_entity(entity), m_key(entity), m_scene(scene)
{
    // Plain connections, taken back as the record goes: a record lives no longer than its
    // entity, which drops it as it ends, and a selection of every entity of a large design
    // makes as few allocations as it can.
    entity->geometryChanged.connect(this, &SelectionRecord::onGeometryChanged);
    entity->aliveChanged.connect(this, &SelectionRecord::onAliveChanged);
    entity->visible2dChanged.connect(this, &SelectionRecord::onVisibilityChanged);
    entity->destroyed.connect(this, &SelectionRecord::onDestroyed);
}

IObjectEditor::SelectionRecord::~SelectionRecord()
{
    if (HomeEntityBase* entity = m_entity.get()) {
        entity->geometryChanged.disconnect(this, &SelectionRecord::onGeometryChanged);
        entity->aliveChanged.disconnect(this, &SelectionRecord::onAliveChanged);
        entity->visible2dChanged.disconnect(this, &SelectionRecord::onVisibilityChanged);
        entity->destroyed.disconnect(this, &SelectionRecord::onDestroyed);
    }
    // A scene that has gone has already deleted the axes, so they are deleted here only while
    // m_scene is set.
    if (m_scene)
        delete m_axes; // the green arrow is its child
}

void IObjectEditor::SelectionRecord::createAxes()
{
    // Without a scene the record simply has no axes, and updateSelectionFrame skips them; a second
    // call changes nothing.
    if (!m_scene || m_axes)
        return;
    m_axes = new QGraphicsArrow(nullptr, m_scene);
    m_axes->setZValue(kAxesZ);
    m_axes->setColor(QColor(255, 0, 0, 255));
    auto* green = new QGraphicsArrow(m_axes, nullptr);
    green->setColor(QColor(0, 255, 0, 255));
    green->setVector(Vector2(0, kScale));
}

void IObjectEditor::SelectionRecord::onGeometryChanged(HomeEntityBase*)
{
    m_editor->updateSelectionFrame(this);
}

// The record is deleted while the entity is still emitting, and its destructor disconnects from
// that same signal. No member may be touched after onEntityGone returns; the two handlers below
// follow the same rule.
void IObjectEditor::SelectionRecord::onAliveChanged(bool alive)
{
    if (!alive)
        m_editor->onEntityGone(this); // deletes this record
}

void IObjectEditor::SelectionRecord::onVisibilityChanged(bool visible)
{
    if (!visible)
        m_editor->onEntityGone(this); // deletes this record
}

void IObjectEditor::SelectionRecord::onDestroyed(DestroySender*)
{
    m_editor->onEntityGone(this); // deletes this record
}

IObjectEditor::IObjectEditor()
    : m_transformingConnection(transforming, {this, &IObjectEditor::onTransforming}),
      m_resetConnection(documentReset, {this, &IObjectEditor::onDocumentReset})
{
}

IObjectEditor::~IObjectEditor()
{
    // The selection goes first, because clearing it still uses m_frames.
    clearSelection();
    if (m_framesScene)
        delete m_frames;
    if (m_hoverScene)
        delete m_hoverFrame;
}

// With additive set, an entity already selected is taken out again. Without it the list has just
// been emptied, so the entity is added. A null entity without additive deselects everything.
void IObjectEditor::selectEntity(HomeEntityBase* entity, bool additive)
{
    if (!additive)
        clearSelection();
    if (entity) {
        if (isSelected(entity))
            removeFromSelection(entity);
        else
            addToSelection(entity);
    }
    announce();
}

void IObjectEditor::selectFromOutside(const std::vector<HomeEntityBase*>& entities)
{
    // Emitted while the old selection still stands, so listeners can act on it before it is
    // replaced.
    selectingFromOutside.emit();
    selectEntities(entities, false);
}

const IObjectEditor::Selection& IObjectEditor::selection() const
{
    // Closes the gaps in selection order and renumbers the records: [A, null, C] becomes [A, C],
    // and C's place goes from 2 to 1. Without the new places dropRecord would clear the wrong
    // slot. A loop over the returned list must not drop records, as that can shift it.
    if (m_gone > 0) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), nullptr), m_selection.end());
        for (std::size_t i = 0; i < m_selection.size(); ++i)
            m_selection[i]->m_place = i;
        m_gone = 0;
        m_firstPlace = 0;
    }
    return m_selection;
}

HomeEntityBase* IObjectEditor::firstSelected() const
{
    // m_firstPlace only moves forward between compactions. That is enough, because new records go
    // to the end and a gap is not refilled, so dropping entities from the front one by one does
    // not rescan the list.
    while (m_firstPlace < m_selection.size() && !m_selection[m_firstPlace])
        ++m_firstPlace;
    return m_firstPlace < m_selection.size() ? m_selection[m_firstPlace]->entity() : nullptr;
}

std::vector<HomeEntityBase*> IObjectEditor::selectedEntities() const
{
    std::vector<HomeEntityBase*> entities;
    entities.reserve(m_records.size());
    for (const SelectionRecord* record : selection())
        entities.push_back(record->entity());
    return entities;
}

const SelectionFrames* IObjectEditor::frames() const
{
    return m_framesScene ? m_frames : nullptr;
}

SelectionFrames* IObjectEditor::framesItem()
{
    QGraphicsScene* scene = registeredPlanScene();
    // The item is made when first needed, and again when the registered plan scene is a different
    // one. The new item takes the stored alpha, so it starts faded if a transformation is under
    // way.
    if (scene && scene != m_framesScene) {
        if (m_framesScene)
            delete m_frames;
        m_frames = new SelectionFrames;
        m_frames->setAlpha(m_frameAlpha);
        scene->addItem(m_frames);
        m_framesScene = scene;
    }
    return frames() ? m_frames : nullptr;
}

void IObjectEditor::clearSelection()
{
    // The members are emptied before any record is deleted, so the editor holds no pointer to a
    // deleted record. The frames are cleared first too, as they are keyed by record. Nothing is
    // announced here; that is left to the caller.
    Selection records;
    records.swap(m_selection);
    m_records.clear();
    m_gone = 0;
    m_firstPlace = 0;
    if (SelectionFrames* frames = m_framesScene ? m_frames : nullptr)
        frames->clear();
    for (SelectionRecord* record : records)
        delete record;
}

void IObjectEditor::addToSelection(HomeEntityBase* entity)
{
    auto* record = new SelectionRecord(this, entity, registeredPlanScene());
    // The place is the index the record is about to get, so it must be read before push_back.
    record->m_place = m_selection.size();
    m_selection.push_back(record);
    m_records.emplace(entity, record);
    // Only a record that is alone in the selection gets axes. They are made before
    // updateSelectionFrame, which puts them in position.
    if (m_records.size() == 1)
        record->createAxes();
    updateSelectionFrame(record);
}

void IObjectEditor::removeFromSelection(HomeEntityBase* entity)
{
    const auto found = m_records.find(entity);
    if (found != m_records.end())
        dropRecord(found->second);
}

// Leaves a null in the list instead of erasing, so other records keep their places and a drop does
// not shift the list. With five places, the third drop makes m_gone 3, above 5 / 2 = 2, and the
// list is compacted to two. The frame is removed before the record that is its key is deleted.
void IObjectEditor::dropRecord(SelectionRecord* record)
{
    m_records.erase(record->m_key);
    m_selection[record->m_place] = nullptr;
    ++m_gone;
    if (SelectionFrames* frames = m_framesScene ? m_frames : nullptr)
        frames->remove(record);
    delete record;
    // The list holds at most twice what is selected.
    if (m_gone > m_selection.size() / 2)
        selection();
}

void IObjectEditor::announce()
{
    // The popup is brought up to date before listeners hear of the change.
    updatePropertyPopup();
    selectionChanged.emit(this);
}

void IObjectEditor::onEntityGone(SelectionRecord* record)
{
    // Compared before dropRecord, which deletes the record. If both entities read null, hiding the
    // hover frame does no harm.
    if (record->entity() == hoveredEntity())
        hideHover();
    dropRecord(record);
    announce();
}

void IObjectEditor::onDocumentReset()
{
    hideHover();
    clearSelection();
    announce();
}

void IObjectEditor::placeFrame(QGraphicsRectItem* frame, const OrientedRect2d& bounds)
{
    // Position and rotation carry the entity's origin and axis, so the rectangle itself stays in
    // local coordinates.
    frame->setPos(bounds.origin().toScenePoint());
    frame->setRect(frameRect(bounds));
    frame->setRotation(bounds.axis().angle());
}

QRectF IObjectEditor::frameRect(const OrientedRect2d& bounds)
{
    const Box2d& box = bounds.localBox();
    const Vector2 size = box.size();
    // At a scale of 70, a box from (0, 0) of size 2 by 1 gives a rectangle at (0, -0.5), 141 wide
    // and 71 high.
    return QRectF(box.min.x * kScale, box.min.y * kScale - 0.5, size.x * kScale + 1, size.y * kScale + 1);
}

void IObjectEditor::updateSelectionFrame(const SelectionRecord* record)
{
    HomeEntityBase* entity = record->entity();
    if (!entity)
        return;
    const OrientedRect2d bounds = entity->bounds();
    // framesItem() is used here rather than m_frames, so placing the first frame also creates the
    // item.
    if (SelectionFrames* frames = framesItem())
        frames->place(record, bounds);
    if (QGraphicsArrow* axes = record->axes()) {
        axes->setPos(bounds.origin().toScenePoint());
        axes->setVector(bounds.axis() * kScale);
    }
}

void IObjectEditor::showHover(HomeEntityBase* entity, QGraphicsScene* scene)
{
    // An existing frame is reused and the scene argument then ignored. If there is none and no
    // scene is given, the hovered entity stays as it was. The entity must not be null.
    if (!m_hoverFrame || !m_hoverScene) {
        if (!scene)
            return;
        m_hoverFrame = new QGraphicsRectItem;
        scene->addItem(m_hoverFrame);
        m_hoverScene = scene;
        m_hoverFrame->hide();
        m_hoverFrame->setZValue(kHoverZ);
        m_hoverFrame->setPen(framePen(QColor(255, 0, 0, 255), 1));
    }
    m_hoveredEntity = entity;
    const OrientedRect2d bounds = entity->bounds();
    const Box2d& box = bounds.localBox();
    const Vector2 size = box.size();
    m_hoverFrame->setPos(bounds.origin().toScenePoint());
    // The left edge is rounded down and the width up, so the frame does not cut into the entity:
    // at a scale of 70, a left edge of 0.33 gives floor(23.1) - 0.5 = 22.5, and a width of 1.01
    // gives ceil(70.7) + 1 = 72.
    m_hoverFrame->setRect(std::floor(box.min.x * kScale) - 0.5, box.min.y * kScale, std::ceil(size.x * kScale) + 1,
                          std::ceil(size.y * kScale));
    m_hoverFrame->setRotation(bounds.axis().angle());
    m_hoverFrame->show();
}

void IObjectEditor::hideHover()
{
    m_hoveredEntity = nullptr;
    if (m_hoverFrame && m_hoverScene)
        m_hoverFrame->hide();
}

void IObjectEditor::onTransforming(bool on)
{
    // Stored even when there is no frames item yet, for framesItem to apply later.
    m_frameAlpha = on ? kFadedAlpha : 1.0;
    if (SelectionFrames* frames = m_framesScene ? m_frames : nullptr)
        frames->setAlpha(m_frameAlpha);
    // Just the frame is hidden; m_hoveredEntity stays set, unlike in hideHover.
    if (on && m_hoverFrame && m_hoverScene)
        m_hoverFrame->hide();
}

void IObjectEditor::deleteSelection()
{
    ICommandManager* commands = ICommandManager::service();
    if (m_records.empty() || !commands)
        return;
    // The entities are copied out and the selection cleared before any entity is switched off.
    // Otherwise each setAlive(false) would reach its record and announce a change per entity.
    const std::vector<HomeEntityBase*> entities = selectedEntities();
    clearSelection();
    // Emitted directly instead of through announce(), as the popup is updated once the entities
    // are gone.
    selectionChanged.emit(this);

    auto* command = new MultipleCommand;
    commands->push(command);
    for (HomeEntityBase* entity : entities) {
        command->add(new CreateEntityCommand(entity, true));
        entity->setAlive(false);
    }
    updatePropertyPopup();
    if (m_hoverFrame && m_hoverScene)
        m_hoverFrame->hide();
}

void IObjectEditor::sendSelectionToBack()
{
    changeStacking(false);
}

void IObjectEditor::bringSelectionToFront()
{
    changeStacking(true);
}

void IObjectEditor::changeStacking(bool toFront)
{
    HomeDocument* document = HomeDocument::current();
    ICommandManager* commands = ICommandManager::service();
    if (m_records.empty() || !document || !commands)
        return;
    auto* command = new MultipleCommand;
    // The extreme of each z level looked up once and carried on, so that several entities of
    // one level stack up in order, at a cost that does not grow with the design for each.
    std::unordered_map<int, double> extremes;
    for (HomeEntityBase* entity : selectedEntities()) {
        const int type = entity->typeId();
        // The document is asked only for the first entity of a level. To the front with a maximum
        // of 5, the first selected gets 5 plus one step and the next of that level 5 plus two; to
        // the back, later ones go lower.
        auto [extreme, first] = extremes.try_emplace(HomeEntityBase::zLevelOfType(type), 0.0);
        if (first)
            extreme->second = toFront ? document->getMaxZOffset(type) : document->getMinZOffset(type);
        // The command is made while the entity still has its old offset.
        command->add(new EntityZOffsetCommand(entity));
        entity->setZOffset(static_cast<float>(toFront ? extreme->second + kZOffsetStep : extreme->second - kZOffsetStep));
        // Read back from the entity, so the next step builds on the float it holds and not on the
        // unrounded double.
        extreme->second = entity->zOffset();
    }
    commands->push(command);
}

void IObjectEditor::updatePropertyPopup()
{
    IPropertyManager* popup = IPropertyManager::service();
    if (!popup)
        return;
    IView2D* view = IViewService2D::registeredView();
    // With none or several selected, or without a view, the popup is given a null entity.
    if (selectionSize() != 1 || !view) {
        popup->showEntityProperties(nullptr, QPoint(0, 0));
        return;
    }
    HomeEntityBase* entity = firstSelected();
    const Box2d box = entity->bounds().boundingBox();
    // With y up, the largest x and smallest y are the lower right corner on screen.
    const Vector2 q = view->mapFromScene(Vector2(box.max.x, box.min.y) * kScale);
    // At high zoom a far-off entity can map beyond the range of int, hence the clamping; the
    // minimum keeps the popup from going above kPopupMinY in the view.
    const int y = std::max(clampToInt(q.y), kPopupMinY);
    const QPoint global = view->widget()->mapToGlobal(QPoint(clampToInt(q.x), y));
    popup->showEntityProperties(entity, global);
}

void IObjectEditor::showUnMoveNotice(HomeEntityBase* entity)
{
    // Without a registered plan scene there is nowhere to show the notice, and the call does
    // nothing.
    QGraphicsScene* scene = registeredPlanScene();
    if (entity && scene)
        new QUnMoveNotice(scene, entity->bounds(), QStringLiteral("对象不支持此操作"));
}
