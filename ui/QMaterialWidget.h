#pragma once

#include "foundation/ClassDefinition.h"
#include "foundation/WeakRef.h"
#include "scene3d/materials/TargetBinding.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class DestroySender;
class EntityBase;
class EnvReflectMaterial;
class ObjectBase3d;
class QStringListModel;
class RenderMaterial;

namespace Ui {
class QMaterialWidget;
}

// The material panel of the 3D selection: the selected object's material parts by name, the
// generic editor of the current part's material, and that material's environment reflection
// (on or off, and which reflection cube it mirrors). The two editors belong to the property
// manager and are only borrowed into the panel.
//
// Without a current material (an object without parts, a part whose material has ended) both
// editors and the cube list are hidden and the reflection box is unchecked and disabled.
class QMaterialWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QMaterialWidget(QWidget* parent = nullptr);
    ~QMaterialWidget() override;

    // Lists the parts of an object with editable materials and makes the first one current.
    // Null (or an object without editable materials) empties the list.
    void setObject(ObjectBase3d* object);
    // Whether the object shown has material parts to choose.
    bool hasParts() const;
    // Makes the first part of that name current, as choosing it in the list does; an unknown
    // name changes nothing.
    void selectMaterial(const QString& name);
    // The first listed material of that name that still exists, or null.
    RenderMaterial* findMaterial(const QString& name) const;
    // Shows the reflection editor and the cube list for a reflection part; null hides both.
    void updateReflection(EnvReflectMaterial* reflection);
    // The followed material attached or removed its reflection part.
    void onMaterialChanged(RenderMaterial* material);

    // The material whose editor is shown, or null.
    RenderMaterial* currentMaterial() const;
    Ui::QMaterialWidget* form() const { return m_form.get(); }

public Q_SLOTS:
    void onMaterialSelect(int index);
    void onEnvReflectCheck(int state);
    void onCubeSelected(int index);

private:
    void showPart(int index);
    void onMaterialDestroyed(DestroySender*);
    // The shown reflection part changed a field: the cube list shows the cube it mirrors.
    void onReflectionFieldChanged(ClassDefinitionBase::Field* field, EntityBase* entity);
    void showNoMaterial();
    void placeEditor(QWidget* editor, QWidget* place);
    // Puts the reflection row below the material's editor and the reflection's editor below
    // it, and makes the panel as large as what it shows.
    void layOut();
    void hideEditor(const QPointer<QWidget>& editor);

    std::unique_ptr<Ui::QMaterialWidget> m_form;
    // The items of "_cmbSubList", one name per listed material.
    QStringListModel* m_partNames = nullptr;
    // Weak: a part's material may end while the object stays selected.
    std::vector<WeakRef<RenderMaterial>> m_materials;
    TargetBinding<RenderMaterial> m_binding;
    TargetBinding<EnvReflectMaterial> m_reflectionBinding;
    // The editors last placed here; other users of the same class's editor may take them away.
    QPointer<QWidget> m_materialEditor;
    QPointer<QWidget> m_reflectionEditor;
};
