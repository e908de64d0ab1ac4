#pragma once

#include "scene3d/scene/Q3dControlWidget.h"

#include <memory>
#include <vector>

class ClassDefinitionBase;
class EntityBase;
class PropertyEditRecorder;
class QPropertyRowBase;
namespace Ui {
class QCommonPropertyWidget;
}

// Edits any reflected object: one row per shown field of its class, titled, limited and
// kinded by the field attributes. Built once per class, then bound to one entity after
// another.
class QCommonPropertyWidget : public Q3dControlWidget
{
    Q_OBJECT
public:
    explicit QCommonPropertyWidget(QWidget* parent = nullptr);
    ~QCommonPropertyWidget() override;

    // Once per editor: the rows of the class's fields in declaration order.
    void buildFromClass(ClassDefinitionBase* definition);
    // Every row shows the entity's values and follows its changes from now on.
    void bindEntity(EntityBase* entity);
    // Binds the object's entity; the node is not used.
    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;

    void setTitleWidth(int width);
    void setRecordUndo(bool record);
    void setRowEnabled(const char* fieldName, bool enabled);
    // The recorder that every row's edits go through; null means the program's one.
    void setRecorder(PropertyEditRecorder* recorder);

    const std::vector<QPropertyRowBase*>& rows() const { return m_rows; }
    ClassDefinitionBase* classDefinition() const { return m_class; }
    QWidget* content() const;

private:
    std::unique_ptr<Ui::QCommonPropertyWidget> m_form;
    std::vector<QPropertyRowBase*> m_rows;
    ClassDefinitionBase* m_class = nullptr;
};
