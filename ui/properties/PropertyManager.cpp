#include "ui/properties/PropertyManager.h"

#include "foundation/EntityBase.h"
#include "ui/properties/PropertyMetadata.h"
#include "ui/properties/QCommonPropertyWidget.h"

PropertyManager::~PropertyManager()
{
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
    QPointer<QCommonPropertyWidget>& editor = m_editors[entity->className()];
    if (!editor) {
        editor = new QCommonPropertyWidget;
        editor->buildFromClass(entity->classDefinition());
        // The 2D panel is where a tool-window editor would belong; until that panel exists
        // it is a tool window of its own.
        if (asToolWindow)
            editor->setWindowFlags(Qt::Tool);
    }
    if (asToolWindow)
        editor->show();
    editor->bindEntity(entity);
    return editor;
}

void PropertyManager::showEntityProperties(HomeEntityBase*, const QPoint&) {}

void PropertyManager::refreshPropertyWidget() {}

bool PropertyManager::isAutoShowProperties()
{
    return true;
}

void PropertyManager::showPropertiesPanel() {}
