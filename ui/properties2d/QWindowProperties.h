#pragma once

#include "ui/properties2d/OpeningPropertiesBase.h"

#include <memory>

namespace Ui {
class QWindowProperties;
}

// The property widget of a window: its width, position along the wall and the depth of a
// bay window (0 for an ordinary one), in millimetres.
class QWindowProperties : public OpeningPropertiesBase
{
    Q_OBJECT
public:
    QWindowProperties();
    ~QWindowProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QWindowProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onWidthChange();
    void onPositionChange();
    void onOffsetChange();

private:
    std::unique_ptr<Ui::QWindowProperties> m_form;
};
