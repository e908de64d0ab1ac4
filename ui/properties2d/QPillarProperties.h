#pragma once

#include "ui/properties2d/IPropertyWidget.h"

#include <memory>

namespace Ui {
class QPillarProperties;
}

// The property widget of a pillar: its plan size and position in millimetres.
class QPillarProperties : public IPropertyWidget
{
    Q_OBJECT
public:
    QPillarProperties();
    ~QPillarProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QPillarProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onPositionChange();
    void onSizeChange();

private:
    std::unique_ptr<Ui::QPillarProperties> m_form;
};
