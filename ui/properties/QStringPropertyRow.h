#pragma once

#include "ui/properties/QPropertyRowBase.h"

class QLineEdit;

// A line edit for a string field; the text is written when editing finishes with a change.
class QStringPropertyRow : public QPropertyRowBase
{
    Q_OBJECT
public:
    using QPropertyRowBase::QPropertyRowBase;
    QLineEdit* lineEdit() const { return m_edit; }

public Q_SLOTS:
    void onEditFinish();

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;

private:
    QLineEdit* m_edit = nullptr;
};
