#pragma once

#include "ui/properties/QPropertyRowBase.h"

class QDoubleSpinBox;
class QLabel;

// A number box for a float field, with the limits and the unit of the field's attributes.
// With the unit -3 the value is stored in metres and shown in millimetres.
class QFloatPropertyRow : public QPropertyRowBase
{
    Q_OBJECT
public:
    using QPropertyRowBase::QPropertyRowBase;
    QDoubleSpinBox* spinBox() const { return m_spin; }
    QLabel* unitLabel() const { return m_unitLabel; }
    int unit() const { return m_unit; }

public Q_SLOTS:
    void onValueChange();

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;
    // Sizes the number box to its limits, puts the unit beside it and the editor around both.
    void fitEditor();

private:
    QDoubleSpinBox* m_spin = nullptr;
    QLabel* m_unitLabel = nullptr;
    int m_unit = 0;
};
