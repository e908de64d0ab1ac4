/*
 * Declares the check box row for bool fields; the box is made in createEditor, so checkBox() is
 * null before setField.
 */
#pragma once

#include "ui/properties/QPropertyRowBase.h"

class QCheckBox;

// A check box for a bool field.
class QBoolPropertyRow : public QPropertyRowBase
{
    Q_OBJECT
public:
    using QPropertyRowBase::QPropertyRowBase;
    QCheckBox* checkBox() const { return m_check; }

public Q_SLOTS:
    void onCheckState(int state);

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;

private:
    QCheckBox* m_check = nullptr;
};
