#pragma once

#include "ui/properties2d/IPropertyWidget.h"

#include <memory>

namespace Ui {
class QAreaProperties;
}

// The property widget of a room area: its floor area in square metres, read-only.
class QAreaProperties : public IPropertyWidget
{
    Q_OBJECT
public:
    QAreaProperties();
    ~QAreaProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QAreaProperties* form() const { return m_form.get(); }

private:
    std::unique_ptr<Ui::QAreaProperties> m_form;
};
