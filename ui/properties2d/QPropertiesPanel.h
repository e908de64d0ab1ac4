#pragma once

#include "foundation/EntityViewCreators.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

class IPropertyWidget;
namespace Ui {
class QPropertiesPanel;
}

// The small tool window beside the plan that shows the property widget of the one selected
// entity. It makes one widget per supported entity type from the registered factories and
// reuses it for every entity of that type. Its hide button keeps selections from showing
// it until pressed again.
//
// The shown entity is held weakly and watched: when it ends (New, Open, a creation undone
// for good) or stops being alive (undo), the panel hides and forgets it as for no entity;
// whenever its fields change, whoever changed them, the widget is loaded again. A refresh
// writes nothing back and leaves a number being typed unless its own value changed.
class QPropertiesPanel : public QWidget
{
    Q_OBJECT
public:
    // The type ids that get a widget, in the order the widgets are made.
    static constexpr int kWidgetTypeIds[] = {1, 2, 3, 4, 7, 8, 10};
    // The widget sits below the hide button's strip.
    static constexpr int kWidgetTop = 30;

    // Registers the factory of the widget for the type id, replacing one registered before;
    // start-up registration only, before any panel is made.
    static void registerWidgetFactory(int typeId, PropertyWidgetCreator factory);

    // Registers itself with the property manager service, when one is registered.
    explicit QPropertiesPanel(QWidget* parent = nullptr);
    ~QPropertiesPanel() override;

    // With an entity of a supported type: places and loads its widget, puts the panel's
    // corner at (x + 80, y - 30) of the global screen point and shows the panel when
    // auto-show is on. Null, an unsupported type or an entity not alive hide the panel.
    void showEntity(HomeEntityBase* entity, const Vector2& screenPoint);
    // Makes the widget the panel's content below the button strip and sizes the panel to it.
    void placeWidget(IPropertyWidget* widget);
    // Reloads the shown widget from its entity; nothing when none is shown.
    void refresh();

    bool isAutoShow() const { return m_autoShow; }
    // The widget for the type id, null when there is none.
    IPropertyWidget* widgetFor(int typeId) const;
    IPropertyWidget* currentWidget() const { return m_currentWidget; }
    HomeEntityBase* currentEntity() const { return m_currentEntity.get(); }
    QWidget* placedWidget() const { return m_placedWidget; }
    Ui::QPropertiesPanel* form() const { return m_form.get(); }

public Q_SLOTS:
    void onHideClick();

private:
    void createRegisteredWidgets();
    // Moves the panel into the rectangle of the widget it belongs to.
    void keepOverOwner();
    // As for a null entity: hidden, nothing current, default title.
    void clearEntity();
    void onEntityDestroyed(DestroySender* entity);
    void onEntityAliveChanged(bool alive);
    void onEntityFieldChanged(EntityBase::Field* field, EntityBase* entity);
    void onEntityGeometryChanged(HomeEntityBase* entity);

    std::unique_ptr<Ui::QPropertiesPanel> m_form;
    std::map<int, IPropertyWidget*> m_widgets;
    IPropertyWidget* m_currentWidget = nullptr;
    WeakRef<HomeEntityBase> m_currentEntity;
    SignalSaferGroup m_entitySignals;
    QString m_defaultTitle;
    QWidget* m_placedWidget = nullptr;
    bool m_autoShow = true;
};
