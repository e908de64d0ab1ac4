#include "ui/mouldings/QDecorateLineProperty.h"

#include "ui_QDecorateLineProperty.h"

#include "document/mouldings/HomeDecorateLine.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/mouldings/QBezierCurveEditor.h"

QDecorateLineProperty::QDecorateLineProperty(QWidget* parent)
    : Q3dControlWidget(parent), m_form(new Ui::QDecorateLineProperty)
{
    m_form->setupUi(this);
    connect(m_form->_btnEditShape, &QAbstractButton::clicked, this, &QDecorateLineProperty::onEditShapeClick);
}

QDecorateLineProperty::~QDecorateLineProperty() = default;

void QDecorateLineProperty::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode*)
{
    m_moulding = object ? dynamic_cast<HomeDecorateLine*>(object->entity()) : nullptr;
}

HomeDecorateLine* QDecorateLineProperty::currentMoulding() const
{
    return m_moulding.get();
}

void QDecorateLineProperty::onEditShapeClick()
{
    HomeDecorateLine* moulding = m_moulding.get();
    if (!moulding)
        return;
    if (!m_editor)
        m_editor = std::make_unique<QBezierCurveEditor>();
    m_editor->setCurve(moulding->profile());
    m_editor->show();
}
