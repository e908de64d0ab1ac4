/*
 * Keeps one editor per class name, made on demand and bound to whichever entity was asked for
 * last, and passes panel requests on while the panel exists. The metadata is written before the
 * first editor is built, since buildFromClass works from the class definition it annotates.
 */
#include "ui/properties/PropertyManager.h"

#include "foundation/EntityBase.h"
#include "ui/properties/PropertyMetadata.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties2d/QPropertiesPanel.h"

PropertyManager::~PropertyManager()
{
    // An editor with a parent is left for that parent to delete; one already deleted reads as
    // null.
    for (auto& [name, editor] : m_editors) {
        if (editor && !editor->parent())
            delete editor.data();
    }
}

void PropertyManager::buildPropertyMetadata()
{
    writePropertyMetadata();
}

QWidget* PropertyManager::getPropertyWidget(EntityBase* entity, bool asToolWindow)
{
    if (!m_metadataBuilt) {
        buildPropertyMetadata();
        m_metadataBuilt = true;
    }
    // A new class name gets a null entry here, filled just below. The tool window's parent is set
    // only at creation, so later requests for that class keep the parent the editor has.
    QPointer<QCommonPropertyWidget>& editor = m_editors[entity->className()];
    if (!editor) {
        editor = new QCommonPropertyWidget;
        editor->buildFromClass(entity->classDefinition());
        // A tool window belongs to the 2D panel's owner; without the panel it stands alone.
        if (asToolWindow)
            editor->setParent(m_panel ? m_panel->parentWidget() : nullptr, Qt::Tool);
    }
    if (asToolWindow)
        editor->show();
    editor->bindEntity(entity);
    return editor;
}

void PropertyManager::setPropertiesPanel(QPropertiesPanel* panel)
{
    m_panel = panel;
}

QPropertiesPanel* PropertyManager::propertiesPanel() const
{
    return m_panel.data();
}

void PropertyManager::showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint)
{
    if (m_panel)
        m_panel->showEntity(entity, Vector2(static_cast<float>(globalPoint.x()), static_cast<float>(globalPoint.y())));
}

void PropertyManager::refreshPropertyWidget()
{
    if (m_panel)
        m_panel->refresh();
}

bool PropertyManager::isAutoShowProperties()
{
    return !m_panel || m_panel->isAutoShow();
}

void PropertyManager::showPropertiesPanel()
{
    if (m_panel)
        m_panel->show();
}
