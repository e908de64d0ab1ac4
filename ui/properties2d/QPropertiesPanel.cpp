/*
 * Shows the property widget that fits the selected plan entity and keeps it up to date. The
 * widgets are made once, from factories registered by entity type, and used again for each
 * selection, so a factory has to be registered before the panel is constructed. showEntity places
 * and loads the widget, then listens to the entity: field and geometry changes reload the widget,
 * while the entity's end or loss of life goes to clearEntity. That method undoes the whole
 * selection, including the connections.
 */
#include "ui/properties2d/QPropertiesPanel.h"

#include "foundation/EventBoundary.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/PropertyEditRecorder.h"
#include "plan2d/IPropertyManager.h"
#include "ui/InterfaceTexts.h"
#include "ui/properties2d/IPropertyWidget.h"
#include "ui_QPropertiesPanel.h"
#include "widgets/HistoryKeys.h"

#include <algorithm>

namespace {
// The hide button's own text while auto-show is off; one for the program, like the panel.
QString& rememberedHideText()
{
    // A function-local static, so the text outlives any one panel and is shared by all of them.
    static QString text;
    return text;
}
} // namespace

void QPropertiesPanel::registerWidgetFactory(int typeId, PropertyWidgetCreator factory)
{
    propertyWidgetCreators().registerCreator(typeId, std::move(factory));
}

QPropertiesPanel::QPropertiesPanel(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::QPropertiesPanel>())
{
    m_form->setupUi(this);
    if (IPropertyManager* manager = IPropertyManager::service())
        manager->setPropertiesPanel(this);
    createRegisteredWidgets();
    // Taken before a widget's title replaces it, since clearEntity puts it back.
    m_defaultTitle = windowTitle();
    connect(m_form->_btnHide, SIGNAL(clicked()), this, SLOT(onHideClick()));
}

QPropertiesPanel::~QPropertiesPanel()
{
    // Widgets never shown have no parent to take them along.
    for (auto& [typeId, widget] : m_widgets) {
        // A widget that has been placed is a child of the panel, and QWidget's destructor deletes
        // it; deleting it here is needed only for the others.
        if (!widget->parent())
            delete widget;
    }
}

void QPropertiesPanel::createRegisteredWidgets()
{
    for (int typeId : kWidgetTypeIds) {
        if (const PropertyWidgetCreator* factory = propertyWidgetCreators().find(typeId)) {
            // A factory may return null. Its type then has no entry, and selecting such an entity
            // clears the panel.
            if (IPropertyWidget* widget = (*factory)()) {
                m_widgets[typeId] = widget;
                // The recorder is looked up when the lambda runs, so one given later through
                // setRecorder is the one used.
                routeHistoryKeys(widget, [widget] { return widget->recorder().commandManager(); });
            }
        }
    }
}

IPropertyWidget* QPropertiesPanel::widgetFor(int typeId) const
{
    auto it = m_widgets.find(typeId);
    return it == m_widgets.end() ? nullptr : it->second;
}

void QPropertiesPanel::showEntity(HomeEntityBase* entity, const Vector2& screenPoint)
{
    IPropertyWidget* widget = entity && entity->isAlive() ? widgetFor(entity->typeId()) : nullptr;
    if (!widget) {
        clearEntity();
        return;
    }
    placeWidget(widget);
    setWindowTitle(widget->windowTitle());
    // Needed even for a widget shown before: setParent and placeWidget's switch to another widget
    // both leave it hidden.
    widget->show();
    widget->updateFromEntity(entity);
    m_currentWidget = widget;
    m_currentEntity.assign(entity);
    // The old connections go first; otherwise the previous entity would still reload or clear the
    // panel, and selecting the same entity twice would connect it twice.
    m_entitySignals.clear();
    // Its fields change under the panel too: undo and redo, a drag in the plan, the 3D view.
    m_entitySignals.connect(entity->fieldChanged, this, &QPropertiesPanel::onEntityFieldChanged, entity);
    m_entitySignals.connect(entity->geometryChanged, this, &QPropertiesPanel::onEntityGeometryChanged, entity);
    m_entitySignals.connect(entity->destroyed, this, &QPropertiesPanel::onEntityDestroyed, entity);
    m_entitySignals.connect(entity->aliveChanged, this, &QPropertiesPanel::onEntityAliveChanged, entity);
    move(static_cast<int>(screenPoint.x + 80), static_cast<int>(screenPoint.y - 30));
    QWidget* owner = parentWidget();
    // With auto-show off the entity is still loaded and followed, only out of sight.
    setVisible(m_autoShow && (!owner || owner->isVisible()));
    keepOverOwner();
}

void QPropertiesPanel::keepOverOwner()
{
    // Over the plan it belongs to, never over the 3D view or another window beside it. The
    // window's frame is known once it has been shown.
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const QRect outside = frameGeometry();
    QPoint corner = pos();
    // right() is the last pixel inside, hence the + 1. For an owner from x = 100 and 800 wide, a
    // panel 250 wide goes no further right than 900 - 250 = 650. The outer max wins when the panel
    // is wider than the owner, so its left edge stays visible.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - outside.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - outside.height())));
    move(corner);
}

void QPropertiesPanel::placeWidget(IPropertyWidget* widget)
{
    if (m_placedWidget && m_placedWidget != widget)
        m_placedWidget->hide();
    m_placedWidget = widget;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    widget->move(0, kWidgetTop);
    // The panel takes its size from the widget, plus the strip above it that starts the widget at
    // kWidgetTop.
    resize(widget->width(), widget->height() + kWidgetTop);
}

void QPropertiesPanel::clearEntity()
{
    hide();
    m_entitySignals.clear();
    // The widget lives on for the next selection, so it has to let go of this entity itself.
    if (m_currentWidget)
        m_currentWidget->forgetEntity();
    m_currentWidget = nullptr;
    m_currentEntity.assign(nullptr);
    if (m_placedWidget)
        m_placedWidget->hide();
    m_placedWidget = nullptr;
    setWindowTitle(m_defaultTitle);
}

void QPropertiesPanel::refresh()
{
    if (!m_currentWidget)
        return;
    HomeEntityBase* entity = m_currentEntity.get();
    // The weak reference may be empty by now, or the entity no longer alive; either way the panel
    // closes instead of loading it.
    if (entity && entity->isAlive())
        m_currentWidget->updateFromEntity(entity);
    else
        clearEntity();
}

void QPropertiesPanel::onEntityDestroyed(DestroySender*)
{
    // The entity is still whole here; nothing may keep it past this point.
    clearEntity();
}

void QPropertiesPanel::onEntityAliveChanged(bool alive)
{
    // Clearing also drops this connection, so an entity that comes back to life does not reopen
    // the panel by itself.
    if (!alive)
        clearEntity();
}

void QPropertiesPanel::onEntityFieldChanged(EntityBase::Field*, EntityBase*)
{
    refresh();
}

void QPropertiesPanel::onEntityGeometryChanged(HomeEntityBase*)
{
    refresh();
}

void QPropertiesPanel::onHideClick()
{
    EventBoundary::run("property panel hide button", [this] {
        if (m_autoShow) {
            hide();
            // The text has to be saved before the next line replaces it, or turning auto-show on
            // again would restore the wrong one.
            rememberedHideText() = m_form->_btnHide->text();
            m_form->_btnHide->setText(textAutoShowProperties());
            m_autoShow = false;
        } else {
            // This only permits showing again; the panel appears with the next showEntity.
            m_autoShow = true;
            m_form->_btnHide->setText(rememberedHideText());
        }
    });
}
