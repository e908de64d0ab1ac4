#pragma once

#include "ui/properties2d/OpeningPropertiesBase.h"

#include <memory>

namespace Ui {
class QDoorProperties;
}

// The property widget of a door: its kind, opening direction, width and position along the
// wall, lengths in millimetres.
class QDoorProperties : public OpeningPropertiesBase
{
    Q_OBJECT
public:
    QDoorProperties();
    ~QDoorProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QDoorProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onDoorTypeClick();
    void onDoorPositionChange();
    void onDoorWidthChange();
    void onSwitchDoorOpen();

private:
    std::unique_ptr<Ui::QDoorProperties> m_form;
};
