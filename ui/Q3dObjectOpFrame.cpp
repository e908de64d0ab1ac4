#include "ui/Q3dObjectOpFrame.h"

#include "document/materials/RenderMaterial.h"
#include "foundation/HomeEntityBase.h"
#include "plan2d/IPropertyManager.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "ui/QMaterialWidget.h"

#include "ui_Q3dObjectOpFrame.h"

#include <QScrollArea>

namespace {

IMaterialEntity* materialsOf(ObjectBase3d* object)
{
    return object ? static_cast<IMaterialEntity*>(object->queryInterface(IMaterialEntity::InterfaceId)) : nullptr;
}

// Takes the widget out without deleting it: whoever made it keeps it for later selections.
void replaceContent(QScrollArea* area, QWidget* widget)
{
    area->takeWidget();
    if (widget) {
        area->setWidget(widget);
        widget->show();
    }
}

} // namespace

Q3dObjectOpFrame::Q3dObjectOpFrame(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::Q3dObjectOpFrame>())
{
    m_form->setupUi(this);
    // The form's empty contents widgets only hold the panes' places. The panes show widgets
    // that others lend and takes them out again without deleting them, so the placeholders
    // go now: taken out later they would belong to nobody.
    for (QScrollArea* area : {m_form->_scrCustomOp, m_form->_scrProperty, m_form->_scrMaterial})
        delete area->takeWidget();
    m_materialWidget = new QMaterialWidget(nullptr);
    m_materialWidget->hide();
    m_binding.setRebind([this](SignalSaferGroup& group, ObjectBase3d* object) { followMaterials(group, object); });
}

Q3dObjectOpFrame::~Q3dObjectOpFrame()
{
    // The scroll areas would delete what they hold; only the material panel is ours.
    m_form->_scrCustomOp->takeWidget();
    m_form->_scrProperty->takeWidget();
    m_form->_scrMaterial->takeWidget();
    delete m_materialWidget;
}

void Q3dObjectOpFrame::followMaterials(SignalSaferGroup& group, ObjectBase3d* object)
{
    IMaterialEntity* materials = materialsOf(object);
    if (!materials)
        return;
    // Bound to the object, whose end frees the signal before the group lets go of it.
    if (Signal<void()>* changed = materials->materialsChangedSignal())
        group.connect(*changed, this, &Q3dObjectOpFrame::refreshMaterials, object);
}

void Q3dObjectOpFrame::refreshMaterials()
{
    m_materialWidget->setObject(m_binding.target());
}

void Q3dObjectOpFrame::setSelection(ObjectBase3d* object, Ogre::SceneNode* node, Ogre::SubEntity* part)
{
    m_binding.setTarget(object);
    ObjectBase3d* target = m_binding.target();
    showProperties(target);
    showMaterials(target, part);
    if (m_opWidget) {
        m_opWidget->setCurrentEntity(target, node);
        m_opWidget->setSelectionDetail(part);
    }
}

void Q3dObjectOpFrame::showProperties(ObjectBase3d* object)
{
    IPropertyManager* properties = IPropertyManager::service();
    HomeEntityBase* entity = object ? object->entity() : nullptr;
    QWidget* editor = entity && properties ? properties->getPropertyWidget(entity, false) : nullptr;
    replaceContent(m_form->_scrProperty, editor);
}

void Q3dObjectOpFrame::showMaterials(ObjectBase3d* object, Ogre::SubEntity* part)
{
    IMaterialEntity* materials = materialsOf(object);
    if (!materials) {
        replaceContent(m_form->_scrMaterial, nullptr);
        m_materialWidget->hide();
        return;
    }
    m_materialWidget->setObject(object);
    if (RenderMaterial* picked = part ? materials->materialOfPart(part) : nullptr)
        m_materialWidget->selectMaterial(picked->orginalName());
    replaceContent(m_form->_scrMaterial, m_materialWidget);
}

void Q3dObjectOpFrame::setOpWidget(Q3dControlWidget* panel)
{
    m_opWidget = panel;
    replaceContent(m_form->_scrCustomOp, panel);
    m_form->_lbOp->setText(panel ? panel->windowTitle() : QString());
}
