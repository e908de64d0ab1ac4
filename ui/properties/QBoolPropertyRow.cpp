#include "ui/properties/QBoolPropertyRow.h"

#include "plan2d/SignalBlocker.h"

#include <QCheckBox>

QWidget* QBoolPropertyRow::createEditor()
{
    auto* editor = new QWidget;
    m_check = new QCheckBox(editor);
    m_check->move(0, 2);
    connect(m_check, &QCheckBox::stateChanged, this, &QBoolPropertyRow::onCheckState);
    return editor;
}

void QBoolPropertyRow::setValue(void* valueAddress)
{
    SignalBlocker block(m_check);
    m_check->setChecked(*static_cast<bool*>(valueAddress));
}

void QBoolPropertyRow::onCheckState(int state)
{
    writeValue<bool>(state != Qt::Unchecked);
}
