#include "ui/QLampLightOp3d.h"

#include "document/contents/HomeLampLight.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/LampSwitch.h"

#include <QPushButton>

QLampLightOp3d::QLampLightOp3d(QWidget* parent) : QHomeObjectEditWidget(parent)
{
    _btnToggleLight = new QPushButton(tr("开关灯"), this);
    _btnToggleLight->setObjectName("_btnToggleLight");
    _btnToggleLight->setGeometry(10, 50, 61, 31);
    setWindowTitle(tr("射灯操作面板"));
    connect(_btnToggleLight, &QPushButton::clicked, this, &QLampLightOp3d::onToggleLightClick);
}

void QLampLightOp3d::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node)
{
    QHomeObjectEditWidget::setCurrentEntity(object, node);
    m_lamp = object ? object->entity() : nullptr;
}

void QLampLightOp3d::onToggleLightClick()
{
    toggleLampSwitch(m_lamp.get());
}
