#pragma once

#include "ui/properties2d/IPropertyWidget.h"

#include <memory>

namespace Ui {
class QObjectProperties;
}

// The property widget of a furniture object: its plan size (set through the scale of its
// symbol), plan position and rotation, lengths in millimetres.
class QObjectProperties : public IPropertyWidget
{
    Q_OBJECT
public:
    QObjectProperties();
    ~QObjectProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QObjectProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onPositionChange();
    void onSizeChange();
    void onRotateChange();

private:
    std::unique_ptr<Ui::QObjectProperties> m_form;
};
