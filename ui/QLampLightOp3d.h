#pragma once

#include "foundation/WeakRef.h"
#include "ui/QHomeObjectEditWidget.h"

class HomeEntityBase;
class QPushButton;

// The 3D side panel of a spot lamp: the furniture panel's model actions and the lamp's
// switch.
class QLampLightOp3d : public QHomeObjectEditWidget
{
    Q_OBJECT
public:
    explicit QLampLightOp3d(QWidget* parent = nullptr);

    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;
    // Null when no lamp is selected or the selected one has ended.
    HomeEntityBase* currentLamp() const { return m_lamp.get(); }

public Q_SLOTS:
    void onToggleLightClick();

private:
    QPushButton* _btnToggleLight = nullptr;
    WeakRef<HomeEntityBase> m_lamp;
};
