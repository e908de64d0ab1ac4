/*
 * Sets up a 400 by 300 dialog without controls and keeps the property manager registered at
 * construction.
 */
#include "ui/QPropertyDefineEditor.h"

#include "plan2d/IPropertyManager.h"

QPropertyDefineEditor::QPropertyDefineEditor(QWidget* parent)
    : QDialog(parent), m_properties(IPropertyManager::service())
{
    setObjectName(QStringLiteral("QPropertyDefineEditor"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("QPropertyDefineEditor"));
}
