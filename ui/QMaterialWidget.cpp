#include "ui/QMaterialWidget.h"

#include "ui_QMaterialWidget.h"

#include "document/environment/HomeEnvCube.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/ReflectionPartCommand.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/PropertyModifyCommand.h"
#include "plan2d/IPropertyManager.h"
#include "plan2d/SignalBlocker.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "widgets/PlainText.h"

#include <QStringList>
#include <QStringListModel>

#include <algorithm>
#include <memory>

namespace {

void pushStep(ICommand* step)
{
    std::unique_ptr<ICommand> owned(step);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(owned.release());
}

} // namespace

QMaterialWidget::QMaterialWidget(QWidget* parent) : QWidget(parent), m_form(new Ui::QMaterialWidget)
{
    m_form->setupUi(this);
    // A plain list of names: an object may have hundreds of parts, and every selection
    // refills the list, which costs one model reset this way instead of an item per part.
    m_partNames = new QStringListModel(this);
    m_form->_cmbSubList->setModel(m_partNames);
    connect(m_form->_cmbSubList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QMaterialWidget::onMaterialSelect);
    connect(m_form->_chkEnvReflect, &QCheckBox::stateChanged, this, &QMaterialWidget::onEnvReflectCheck);
    connect(m_form->_cmbEnvCubeSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QMaterialWidget::onCubeSelected);
    m_binding.setRebind([this](SignalSaferGroup& group, RenderMaterial* material) {
        group.connect(material->materialChanged, this, &QMaterialWidget::onMaterialChanged, material, 0.5f);
        group.connect(material->destroyed, this, &QMaterialWidget::onMaterialDestroyed, material);
    });
    m_reflectionBinding.setRebind([this](SignalSaferGroup& group, EnvReflectMaterial* reflection) {
        group.connect(reflection->fieldChanged, this, &QMaterialWidget::onReflectionFieldChanged, reflection);
    });
    showNoMaterial();
}

QMaterialWidget::~QMaterialWidget() = default;

RenderMaterial* QMaterialWidget::currentMaterial() const
{
    return m_binding.target();
}

void QMaterialWidget::setObject(ObjectBase3d* object)
{
    m_binding.setTarget(nullptr);
    auto* materials = object ? static_cast<IMaterialEntity*>(object->queryInterface(IMaterialEntity::InterfaceId))
                             : nullptr;
    SignalBlocker blocker(m_form->_cmbSubList);
    m_materials.clear();
    if (!materials) {
        m_partNames->setStringList({});
        showNoMaterial();
        return;
    }
    QStringList names;
    for (RenderMaterial* material : materials->materials()) {
        m_materials.emplace_back(material);
        names << material->orginalName();
    }
    m_partNames->setStringList(names);
    m_form->_cmbSubList->setCurrentIndex(names.isEmpty() ? -1 : 0);
    onMaterialSelect(0);
}

void QMaterialWidget::selectMaterial(const QString& name)
{
    // The model's list is the combo box's items, read without a variant per item.
    const int index = m_partNames->stringList().indexOf(name);
    if (index >= 0)
        m_form->_cmbSubList->setCurrentIndex(index);
}

RenderMaterial* QMaterialWidget::findMaterial(const QString& name) const
{
    for (const WeakRef<RenderMaterial>& ref : m_materials) {
        RenderMaterial* material = ref.get();
        if (material && !material->isDestroying() && material->orginalName() == name)
            return material;
    }
    return nullptr;
}

void QMaterialWidget::onMaterialSelect(int index)
{
    EventBoundary::run("material panel part", [&] { showPart(index); });
}

void QMaterialWidget::showPart(int index)
{
    QComboBox* list = m_form->_cmbSubList;
    RenderMaterial* material = index >= 0 && index < list->count() ? findMaterial(list->itemText(index)) : nullptr;
    if (!material) {
        m_binding.setTarget(nullptr);
        showNoMaterial();
        return;
    }
    IPropertyManager* properties = IPropertyManager::service();
    QWidget* editor = properties ? properties->getPropertyWidget(material, false) : nullptr;
    m_binding.setTarget(material);
    if (editor) {
        m_materialEditor = editor;
        placeEditor(editor, m_form->_materialPlace);
    }
    // Part names come from designs and downloaded packages, not from this program.
    list->setToolTip(plainToolTip(list->itemText(index)));

    EnvReflectMaterial* reflection = material->envReflectMaterial();
    SignalBlocker blocker(m_form->_chkEnvReflect);
    m_form->_chkEnvReflect->setEnabled(true);
    m_form->_chkEnvReflect->setChecked(reflection != nullptr);
    updateReflection(reflection);
}

void QMaterialWidget::updateReflection(EnvReflectMaterial* reflection)
{
    QComboBox* cubes = m_form->_cmbEnvCubeSel;
    SignalBlocker blocker(cubes);
    m_reflectionBinding.setTarget(reflection);
    if (!reflection) {
        hideEditor(m_reflectionEditor);
        cubes->hide();
        return;
    }
    IPropertyManager* properties = IPropertyManager::service();
    if (QWidget* editor = properties ? properties->getPropertyWidget(reflection, false) : nullptr) {
        m_reflectionEditor = editor;
        placeEditor(editor, m_form->_reflectMaterialPlace);
    }
    cubes->clear();
    cubes->addItem(QStringLiteral("选择环境反射球"));
    const QString refCube = reflection->refCube();
    for (EnvCube3dObject* cube : EnvCube3dObject::liveEnvCubes()) {
        const QString guid = cube->cube()->guid();
        cubes->addItem(cube->cube()->name(), guid);
        if (!refCube.isEmpty() && guid == refCube)
            cubes->setCurrentIndex(cubes->count() - 1);
    }
    cubes->show();
}

void QMaterialWidget::onMaterialChanged(RenderMaterial* material)
{
    // Undo and redo switch the part too: the box shows what the material holds.
    SignalBlocker blocker(m_form->_chkEnvReflect);
    m_form->_chkEnvReflect->setChecked(material->envReflectMaterial() != nullptr);
    updateReflection(material->envReflectMaterial());
}

void QMaterialWidget::onEnvReflectCheck(int state)
{
    EventBoundary::run("material panel reflection", [&] {
        RenderMaterial* material = m_binding.target();
        if (!material)
            return;
        EnvReflectMaterial* reflection = nullptr;
        if (state == Qt::Checked) {
            reflection = new EnvReflectMaterial;
            const std::vector<EnvCube3dObject*> cubes = EnvCube3dObject::liveEnvCubes();
            if (!cubes.empty())
                reflection->setRefCube(cubes.front()->cube()->guid());
        }
        // The switch and the cube choice are saved with the design: each is an undo step.
        pushStep(new ReflectionPartCommand(material, reflection));
    });
}

void QMaterialWidget::onCubeSelected(int index)
{
    EventBoundary::run("material panel cube", [&] {
        RenderMaterial* material = m_binding.target();
        EnvReflectMaterial* reflection = material ? material->envReflectMaterial() : nullptr;
        const QVariant guid = m_form->_cmbEnvCubeSel->itemData(index);
        if (!reflection || !guid.isValid())
            return;
        if (guid.toString() == reflection->refCube())
            return;
        auto step = std::make_unique<PropertyModifyCommand>(reflection, "refCube");
        reflection->setRefCube(guid.toString());
        pushStep(step.release());
    });
}

void QMaterialWidget::onReflectionFieldChanged(ClassDefinitionBase::Field* field, EntityBase* entity)
{
    if (!field || field->name != "refCube")
        return;
    QComboBox* cubes = m_form->_cmbEnvCubeSel;
    SignalBlocker blocker(cubes);
    const QString refCube = static_cast<EnvReflectMaterial*>(entity)->refCube();
    // The first entry asks for a cube.
    cubes->setCurrentIndex(refCube.isEmpty() ? 0 : std::max(0, cubes->findData(refCube)));
}

void QMaterialWidget::onMaterialDestroyed(DestroySender*)
{
    m_binding.setTarget(nullptr);
    showNoMaterial();
}

void QMaterialWidget::showNoMaterial()
{
    m_reflectionBinding.setTarget(nullptr);
    hideEditor(m_materialEditor);
    hideEditor(m_reflectionEditor);
    m_form->_cmbEnvCubeSel->hide();
    SignalBlocker blocker(m_form->_chkEnvReflect);
    m_form->_chkEnvReflect->setChecked(false);
    m_form->_chkEnvReflect->setEnabled(false);
}

bool QMaterialWidget::hasParts() const
{
    return m_partNames->rowCount() > 0;
}

void QMaterialWidget::placeEditor(QWidget* editor, QWidget* place)
{
    // The editor keeps the size its rows need, so that none of them hides behind a scroll bar.
    editor->setParent(this);
    editor->move(place->pos());
    editor->show();
    layOut();
}

void QMaterialWidget::layOut()
{
    const auto shown = [this](const QPointer<QWidget>& editor) {
        return editor && editor->parentWidget() == this && !editor->isHidden() ? editor.data() : nullptr;
    };
    // The form's gaps: the reflection row 16 pixels below the material, its editor 21 below the
    // row's top, the panel's edge 9 below the last.
    QWidget* material = shown(m_materialEditor);
    const int materialBottom = material ? material->geometry().bottom() + 1 : m_form->_materialPlace->y();
    const int rowTop = materialBottom + 16;
    m_form->_chkEnvReflect->move(m_form->_chkEnvReflect->x(), rowTop);
    m_form->_cmbEnvCubeSel->move(m_form->_cmbEnvCubeSel->x(), rowTop - 3);
    m_form->_reflectMaterialPlace->move(0, rowTop + 21);
    QWidget* reflection = shown(m_reflectionEditor);
    if (reflection)
        reflection->move(m_form->_reflectMaterialPlace->pos());
    const int bottom = reflection ? reflection->geometry().bottom() + 1 : rowTop + 21;
    int width = m_form->_materialPlace->width();
    for (QWidget* editor : {material, reflection})
        width = editor ? std::max(width, editor->width()) : width;
    resize(width, bottom + 9);
}

void QMaterialWidget::hideEditor(const QPointer<QWidget>& editor)
{
    // The editor may have been taken into another panel since; that one shows it.
    if (editor && editor->parentWidget() == this) {
        editor->hide();
        layOut();
    }
}
