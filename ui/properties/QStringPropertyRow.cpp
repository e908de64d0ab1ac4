/*
 * Shows a string in a line edit and writes it back when editing ends with a different text.
 */
#include "ui/properties/QStringPropertyRow.h"

#include "plan2d/SignalBlocker.h"
#include "widgets/ShownValues.h"

#include <QLineEdit>

QWidget* QStringPropertyRow::createEditor()
{
    m_edit = new QLineEdit;
    // The width of the colour row's editor: a name, not a paragraph.
    m_edit->resize(160, 20);
    connect(m_edit, &QLineEdit::editingFinished, this, &QStringPropertyRow::onEditFinish);
    return m_edit;
}

void QStringPropertyRow::setValue(void* valueAddress)
{
    SignalBlocker block(m_edit);
    showText(m_edit, *static_cast<QString*>(valueAddress));
}

void QStringPropertyRow::onEditFinish()
{
    const auto* current = static_cast<const QString*>(valueAddress());
    // editingFinished also comes when the box loses focus unchanged; the comparison spares an undo
    // step and a notification for that. Without an entity, current is null.
    if (current && *current != m_edit->text()) {
        writeValue<QString>(m_edit->text());
        textWritten(m_edit);
    }
}
