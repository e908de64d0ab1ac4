#include "ui/QPointLightOp3d.h"

#include "document/contents/HomePointLight.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/LampSwitch.h"
#include "ui_QPointLightOp3d.h"

QPointLightOp3d::QPointLightOp3d(QWidget* parent)
    : QHomeObjectEditWidget(parent), m_form(std::make_unique<Ui::QPointLightOp3d>())
{
    // The form keeps a name the base gave.
    setObjectName("QPointLightOp3d");
    m_form->setupUi(this);
    // The form names the panel after its class; the selection frame shows this title.
    setWindowTitle(tr("吸顶灯操作面板"));
    connect(m_form->_btnToggleLight, &QPushButton::clicked, this, &QPointLightOp3d::onToggleLightClick);
}

QPointLightOp3d::~QPointLightOp3d() = default;

void QPointLightOp3d::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node)
{
    QHomeObjectEditWidget::setCurrentEntity(object, node);
    m_lamp = object ? object->entity() : nullptr;
}

void QPointLightOp3d::onToggleLightClick()
{
    toggleLampSwitch(m_lamp.get());
}
