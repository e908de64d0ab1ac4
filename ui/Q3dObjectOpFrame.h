#pragma once

#include "scene3d/materials/TargetBinding.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <QWidget>
#include <array>
#include <memory>

class Q3dControlWidget;
class QMaterialWidget;
namespace Ogre {
class SceneNode;
class SubEntity;
} // namespace Ogre
namespace Ui {
class Q3dObjectOpFrame;
}

// What the 3D side panel shows while an object is selected: the operation panel of the
// entity's type, the entity's property editor and, for objects with editable materials, the
// material panel with the picked part's material chosen. The panes only borrow their
// widgets: the toolbar owns the operation panels, the property manager the editors, and
// this frame its material panel. A pane shows only when it has something to show (an
// operation panel without controls shows no pane at all), and each selection gives the upper
// panes the height their content needs, the last one the rest. A pane the user sized by
// dragging the handle below it keeps that height at every later selection that shows it.
class Q3dObjectOpFrame : public QWidget {
    Q_OBJECT
public:
    explicit Q3dObjectOpFrame(QWidget* parent = nullptr);
    ~Q3dObjectOpFrame() override;

    // The object (null clears the panes) and the node and part the pick hit, if any.
    void setSelection(ObjectBase3d* object, Ogre::SceneNode* node, Ogre::SubEntity* part);
    // The panel for the custom pane and its title; null leaves the pane empty.
    void setOpWidget(Q3dControlWidget* panel);

    Ui::Q3dObjectOpFrame* form() const { return m_form.get(); }
    Q3dControlWidget* opWidget() const { return m_opWidget; }
    // Shows the panes that have something to show, each as high as its content needs while
    // the frame's height allows.
    void fitPanes();
    QMaterialWidget* materialWidget() const { return m_materialWidget; }
    ObjectBase3d* target() const { return m_binding.target(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followMaterials(SignalSaferGroup& group, ObjectBase3d* object);
    void refreshMaterials();
    void onSplitterMoved(int position, int index);
    void showProperties(ObjectBase3d* object);
    void showMaterials(ObjectBase3d* object, Ogre::SubEntity* part);

    std::unique_ptr<Ui::Q3dObjectOpFrame> m_form;
    Q3dControlWidget* m_opWidget = nullptr;
    QMaterialWidget* m_materialWidget = nullptr;
    TargetBinding<ObjectBase3d> m_binding;
    // Per pane, from the top: the height the user dragged it to, or none.
    static constexpr int kNotSet = -1;
    std::array<int, 3> m_userHeights{};
};
