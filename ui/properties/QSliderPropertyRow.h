#pragma once

#include "ui/properties/QFloatPropertyRow.h"

class QSlider;

// A float from 0 to 1 edited on a slider of 0 to 100, with the float row's number box beside.
class QSliderPropertyRow : public QFloatPropertyRow
{
    Q_OBJECT
public:
    using QFloatPropertyRow::QFloatPropertyRow;
    QSlider* slider() const { return m_slider; }

public Q_SLOTS:
    void onSliderChange(int position);

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;

private:
    QSlider* m_slider = nullptr;
};
