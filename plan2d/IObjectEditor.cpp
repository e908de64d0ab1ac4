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
#include "plan2d/items/QGraphicsArrow.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

const float kScale = PlanStyle::kSceneScale;

} // namespace

IObjectEditor* IObjectEditor::service()
{
    return dynamic_cast<IObjectEditor*>(ServiceRegistry::instance()->getService(kServiceId));
}

IObjectEditor::SelectionRecord::SelectionRecord(IObjectEditor* editor, HomeEntityBase* entity, QGraphicsScene* scene)
    : m_editor(editor), m_entity(entity), m_scene(scene)
{
    if (scene) {
        m_frame = new QGraphicsRectItem;
        scene->addItem(m_frame);
        m_frame->setZValue(kFrameZ);
        m_frame->setPen(framePen(PlanStyle::overlayColor(), 2));
    }
    m_connections.connect(entity->geometryChanged, this, &SelectionRecord::onGeometryChanged, entity);
    m_connections.connect(entity->aliveChanged, this, &SelectionRecord::onAliveChanged, entity);
    m_connections.connect(entity->visible2dChanged, this, &SelectionRecord::onVisibilityChanged, entity);
    m_connections.connect(entity->destroyed, this, &SelectionRecord::onDestroyed, entity);
}

IObjectEditor::SelectionRecord::~SelectionRecord()
{
    m_connections.clear();
    if (m_scene) {
        delete m_axes; // the green arrow is its child
        delete m_frame;
    }
}

void IObjectEditor::SelectionRecord::createAxes()
{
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
    clearSelection();
    if (m_hoverScene)
        delete m_hoverFrame;
}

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
    selectingFromOutside.emit();
    selectEntities(entities, false);
}

bool IObjectEditor::isSelected(const HomeEntityBase* entity) const
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [entity](const SelectionRecord* r) { return r->entity() == entity; });
}

std::vector<HomeEntityBase*> IObjectEditor::selectedEntities() const
{
    std::vector<HomeEntityBase*> entities;
    entities.reserve(m_selection.size());
    for (const SelectionRecord* record : m_selection)
        entities.push_back(record->entity());
    return entities;
}

void IObjectEditor::clearSelection()
{
    Selection records;
    records.swap(m_selection);
    for (SelectionRecord* record : records)
        delete record;
}

void IObjectEditor::addToSelection(HomeEntityBase* entity)
{
    auto* record = new SelectionRecord(this, entity, registeredPlanScene());
    m_selection.push_back(record);
    if (m_selection.size() == 1)
        record->createAxes();
    updateSelectionFrame(record);
}

void IObjectEditor::removeFromSelection(HomeEntityBase* entity)
{
    Selection removed;
    auto keep = std::stable_partition(m_selection.begin(), m_selection.end(),
                                      [entity](const SelectionRecord* r) { return r->entity() != entity; });
    removed.assign(keep, m_selection.end());
    m_selection.erase(keep, m_selection.end());
    for (SelectionRecord* record : removed)
        delete record;
}

void IObjectEditor::announce()
{
    updatePropertyPopup();
    selectionChanged.emit(this, m_selection);
}

void IObjectEditor::onEntityGone(SelectionRecord* record)
{
    HomeEntityBase* entity = record->entity();
    if (entity == hoveredEntity())
        hideHover();
    removeFromSelection(entity);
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
    const Box2d& box = bounds.localBox();
    const Vector2 size = box.size();
    frame->setPos(bounds.origin().toScenePoint());
    frame->setRect(box.min.x * kScale, box.min.y * kScale - 0.5, size.x * kScale + 1, size.y * kScale + 1);
    frame->setRotation(bounds.axis().angle());
}

void IObjectEditor::updateSelectionFrame(SelectionRecord* record)
{
    HomeEntityBase* entity = record->entity();
    if (!entity || !record->frame())
        return;
    const OrientedRect2d bounds = entity->bounds();
    placeFrame(record->frame(), bounds);
    if (QGraphicsArrow* axes = record->axes()) {
        axes->setPos(bounds.origin().toScenePoint());
        axes->setVector(bounds.axis() * kScale);
    }
}

void IObjectEditor::showHover(HomeEntityBase* entity, QGraphicsScene* scene)
{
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
    const qreal alpha = on ? kFadedAlpha : 1.0;
    for (SelectionRecord* record : m_selection) {
        if (record->frame())
            setShapeAlpha(record->frame(), alpha);
    }
    if (on && m_hoverFrame && m_hoverScene)
        m_hoverFrame->hide();
}

void IObjectEditor::deleteSelection()
{
    ICommandManager* commands = ICommandManager::service();
    if (m_selection.empty() || !commands)
        return;
    const std::vector<HomeEntityBase*> entities = selectedEntities();
    clearSelection();
    selectionChanged.emit(this, m_selection);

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
    if (m_selection.empty() || !document || !commands)
        return;
    auto* command = new MultipleCommand;
    for (HomeEntityBase* entity : selectedEntities()) {
        // Looked up again for each entity, so that several of one level stack up in order.
        const double z = toFront ? document->getMaxZOffset(entity->typeId()) : document->getMinZOffset(entity->typeId());
        command->add(new EntityZOffsetCommand(entity));
        entity->setZOffset(static_cast<float>(toFront ? z + kZOffsetStep : z - kZOffsetStep));
    }
    commands->push(command);
}

void IObjectEditor::updatePropertyPopup()
{
    IPropertyManager* popup = IPropertyManager::service();
    if (!popup)
        return;
    IView2D* view = IViewService2D::registeredView();
    if (m_selection.size() != 1 || !view) {
        popup->showEntityProperties(nullptr, QPoint(0, 0));
        return;
    }
    HomeEntityBase* entity = m_selection.front()->entity();
    const Box2d box = entity->bounds().boundingBox();
    const Vector2 q = view->mapFromScene(Vector2(box.max.x, box.min.y) * kScale);
    const int y = std::max(clampToInt(q.y), kPopupMinY);
    const QPoint global = view->widget()->mapToGlobal(QPoint(clampToInt(q.x), y));
    popup->showEntityProperties(entity, global);
}

void IObjectEditor::showUnMoveNotice(HomeEntityBase* entity)
{
    QGraphicsScene* scene = registeredPlanScene();
    if (entity && scene)
        new QUnMoveNotice(scene, entity->bounds(), QStringLiteral("对象不支持此操作"));
}
