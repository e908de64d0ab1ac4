/*
 * Ties the panel's button to the selected door; a click asks the binding for the door and flips
 * its open state.
 */
#include "ui/QDoorOp3d.h"

#include "scene3d/building/Door3dObject.h"
#include "ui_QDoorOp3d.h"

QDoorOp3d::QDoorOp3d(QWidget* parent) : Q3dControlWidget(parent), m_form(std::make_unique<Ui::QDoorOp3d>())
{
    m_form->setupUi(this);
    connect(m_form->_btnToggleOpen, &QPushButton::clicked, this, &QDoorOp3d::onToggleOpenClick);
}

QDoorOp3d::~QDoorOp3d() = default;

Door3dObject* QDoorOp3d::currentDoor() const
{
    return m_door.target();
}

void QDoorOp3d::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode*)
{
    // An object of another type casts to null and clears the binding.
    m_door.setTarget(dynamic_cast<Door3dObject*>(object));
}

void QDoorOp3d::onToggleOpenClick()
{
    if (Door3dObject* door = m_door.target())
        door->setOpen(!door->isOpen());
}
