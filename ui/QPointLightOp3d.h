#pragma once

#include "foundation/WeakRef.h"
#include "ui/QHomeObjectEditWidget.h"

#include <memory>

class HomeEntityBase;

namespace Ui {
class QPointLightOp3d;
}

// The 3D side panel of a ceiling lamp: the furniture panel's model actions and the lamp's
// switch.
class QPointLightOp3d : public QHomeObjectEditWidget
{
    Q_OBJECT
public:
    explicit QPointLightOp3d(QWidget* parent = nullptr);
    ~QPointLightOp3d() override;

    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;
    // Null when no lamp is selected or the selected one has ended.
    HomeEntityBase* currentLamp() const { return m_lamp.get(); }

public Q_SLOTS:
    void onToggleLightClick();

private:
    std::unique_ptr<Ui::QPointLightOp3d> m_form;
    WeakRef<HomeEntityBase> m_lamp;
};
