#pragma once

#include "scene3d/materials/TargetBinding.h"
#include "scene3d/scene/Q3dControlWidget.h"

#include <memory>

class Door3dObject;

namespace Ui {
class QDoorOp3d;
}

// The 3D side panel of a door: swings or slides the selected door open and shut. The open
// state belongs to the 3D object alone; it is neither saved nor taken back by undo.
class QDoorOp3d : public Q3dControlWidget
{
    Q_OBJECT
public:
    explicit QDoorOp3d(QWidget* parent = nullptr);
    ~QDoorOp3d() override;

    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;

    Ui::QDoorOp3d* form() const { return m_form.get(); }
    // Null when no door is selected or the selected one has gone.
    Door3dObject* currentDoor() const;

public Q_SLOTS:
    void onToggleOpenClick();

private:
    TargetBinding<Door3dObject> m_door;
    std::unique_ptr<Ui::QDoorOp3d> m_form;
};
