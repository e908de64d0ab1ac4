#pragma once

#include "ui/properties2d/IPropertyWidget.h"

#include <memory>

namespace Ui {
class QWallProperties;
}

// The property widget of a wall: its direction mode, thickness, length, load-bearing flag
// and sideways offset, lengths in millimetres. A length edit moves the second end along the
// wall and the walls joined there follow; a free wall's length cannot be entered.
class QWallProperties : public IPropertyWidget
{
    Q_OBJECT
public:
    QWallProperties();
    ~QWallProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QWallProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onLengthChange();
    void onThicknessChange();
    void onOffsetChange();
    void onHeavyChange(int state);

private:
    std::unique_ptr<Ui::QWallProperties> m_form;
};
