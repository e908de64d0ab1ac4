/*
 * Shows a bool as a check box and writes each change of its state back through the base row.
 */
#include "ui/properties/QBoolPropertyRow.h"

#include "plan2d/SignalBlocker.h"

#include <QCheckBox>

#include <algorithm>

QWidget* QBoolPropertyRow::createEditor()
{
    auto* editor = new QWidget;
    m_check = new QCheckBox(editor);
    m_check->move(0, 2);
    // As large as the box: a larger editor would widen the rows for nothing.
    m_check->ensurePolished();
    m_check->resize(m_check->sizeHint());
    editor->resize(m_check->geometry().right() + 1, std::max(20, m_check->geometry().bottom() + 1));
    connect(m_check, &QCheckBox::stateChanged, this, &QBoolPropertyRow::onCheckState);
    return editor;
}

void QBoolPropertyRow::setValue(void* valueAddress)
{
    // Without the block, loading a different value would emit stateChanged and be written back as
    // if the user had clicked, undo step included.
    SignalBlocker block(m_check);
    m_check->setChecked(*static_cast<bool*>(valueAddress));
}

void QBoolPropertyRow::onCheckState(int state)
{
    writeValue<bool>(state != Qt::Unchecked);
}
