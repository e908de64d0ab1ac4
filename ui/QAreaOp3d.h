#pragma once

#include "scene3d/scene/Q3dControlWidget.h"

#include <memory>

namespace Ui {
class QAreaOp3d;
}

// The 3D side panel of an area. An area has no operations of its own in 3D; the panel gives
// the selection frame its title.
class QAreaOp3d : public Q3dControlWidget
{
    Q_OBJECT
public:
    explicit QAreaOp3d(QWidget* parent = nullptr);
    ~QAreaOp3d() override;

    void setCurrentEntity(ObjectBase3d*, Ogre::SceneNode*) override {}

private:
    std::unique_ptr<Ui::QAreaOp3d> m_form;
};
