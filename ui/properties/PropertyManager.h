#pragma once

#include "plan2d/IPropertyManager.h"

#include <QPointer>
#include <map>
#include <string>

class QCommonPropertyWidget;

// The shell's property manager: the field metadata, one generic property editor per
// reflected class (made on first request, then rebound), and the link to the 2D property
// panel.
class PropertyManager : public IPropertyManager
{
public:
    PropertyManager() = default;
    // Editors no caller has taken into its own widgets go with the manager.
    ~PropertyManager() override;

    QWidget* getPropertyWidget(EntityBase* entity, bool asToolWindow) override;
    void buildPropertyMetadata() override;
    void setPropertiesPanel(QPropertiesPanel* panel) override;
    QPropertiesPanel* propertiesPanel() const;

    // Without the 2D property panel (before the 2D frame makes it, after it has gone) these
    // find nothing to show or refresh, and auto-show reads on.
    void showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint) override;
    void refreshPropertyWidget() override;
    bool isAutoShowProperties() override;
    void showPropertiesPanel() override;

private:
    QPointer<QPropertiesPanel> m_panel;
    // An editor deleted with the widget that held it is made again on the next request.
    std::map<std::string, QPointer<QCommonPropertyWidget>> m_editors;
    bool m_metadataBuilt = false;
};
