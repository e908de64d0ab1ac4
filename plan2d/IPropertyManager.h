#pragma once

#include "foundation/PropertyWidgetRefresh.h"

#include <QPoint>

class EntityBase;
class HomeEntityBase;
class QPropertiesPanel;
class QWidget;

// The property manager service as the plan editor uses it: the property widget beside a
// selected entity and the property panel. The shell implements it with its panels and
// registers it under IPropertyWidgetRefresher::serviceId; without one the plan shows no
// property widget.
class IPropertyManager : public IPropertyWidgetRefresher {
public:
    // The registered property manager, or null.
    static IPropertyManager* service();

    // With an entity, shows its property widget at the global screen point; null hides it.
    virtual void showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint) = 0;
    // Whether the property panel opens by itself.
    virtual bool isAutoShowProperties() = 0;
    virtual void showPropertiesPanel() = 0;

    // The one generic property editor of the entity's class, bound to the entity (which must
    // not be null); the field metadata is written on the first request. As a tool window it
    // belongs to the property panel's parent and is shown; otherwise the caller places it.
    virtual QWidget* getPropertyWidget(EntityBase* entity, bool asToolWindow) = 0;
    // Writes the field attributes (titles, hidden fields, limits, units, row kinds) that the
    // generic editor reads.
    virtual void buildPropertyMetadata() = 0;
    // The 2D property panel registers itself when it is made.
    virtual void setPropertiesPanel(QPropertiesPanel* panel) = 0;
};
