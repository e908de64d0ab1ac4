#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/tools/OperateTools.h"

#include <QFrame>
#include <QPointer>
#include <map>
#include <memory>

class DecorateLineCreateHandler;
class IView3DEventHandler;
class PowerBoxPlaceViewHandler;
class PowerLineCreator;
class PowerLineSelectHandler;
class PowerPanelPlaceViewHandler;
class Q3dControlWidget;
class Q3dObjectOpFrame;
class QAbstractButton;
class QEnvEditWidget;
class QMenu;
class QSettingWidget;
class Select3DViewHandler;
class WithButton3DViewHandler;
namespace Ogre {
class SceneNode;
class SubEntity;
} // namespace Ogre
namespace Ui {
class q3dopwidget;
}

// The toolbar of the 3D work area. It owns the 3D tools: the operate modes of its table
// (ui/Toolbar3dTools.h: select, move, rotate, scale) decide which handlers sit in the view
// service's slots (the select handler in slot 2, the gizmo tool that fits the selected object
// in slot 1), and the moulding and electric tools take slot 1 from them. It also owns the
// side panels of the 3D work area (the selection frame, the operation panels, the
// environment and settings panels) and shows them on demand, and it makes the reflection
// cubes.
class q3dopwidget : public QFrame {
    Q_OBJECT
public:
    explicit q3dopwidget(QWidget* parent = nullptr);
    ~q3dopwidget() override;

    // An OperateMode. The toolbar starts in select mode.
    void setOperateMode(int mode);
    // Puts into slot 1 the gizmo tool of the current mode that the selected object supports.
    void refreshOperateHandlers();
    // Back to no mode; runs whenever the select handler leaves slot 2. Select mode comes back
    // on the next tick unless a tool holds the view then, or when that tool ends.
    void modeReset();
    // The hit node and part of the pick; both null when the selection was cleared.
    void onSelectionChanged(Ogre::SceneNode* node, Ogre::SubEntity* part);

    int operateMode() const { return m_mode; }
    Ui::q3dopwidget* form() const { return m_form.get(); }
    QMenu* envCubeMenu() const { return m_envCubeMenu.get(); }
    QMenu* decorateLineMenu() const { return m_decorateLineMenu.get(); }
    QMenu* powerMenu() const { return m_powerMenu.get(); }
    Select3DViewHandler* selectHandler() const { return m_select.get(); }
    // The gizmo tool of class Tool.
    template <class Tool>
    Tool* operateTool() const
    {
        return m_operateTools->tool<Tool>();
    }
    DecorateLineCreateHandler* footerLineHandler() const { return m_footerLine.get(); }
    DecorateLineCreateHandler* stoneLineHandler() const { return m_stoneLine.get(); }
    PowerBoxPlaceViewHandler* powerBoxHandler() const { return m_powerBox.get(); }
    PowerLineCreator* powerLineHandler() const { return m_powerLine.get(); }
    PowerPanelPlaceViewHandler* powerPanelHandler() const { return m_powerPanel.get(); }
    PowerLineSelectHandler* lineSelectHandler() const { return m_lineSelect.get(); }
    const std::map<int, Q3dControlWidget*>& panels() const { return m_panels; }
    Q3dObjectOpFrame* selectionFrame() const;
    QEnvEditWidget* envWidget() const;
    QSettingWidget* settingWidget() const;

public Q_SLOTS:
    void onEnvClick();
    // Each switches its mode as its button's click does (the buttons are connected from the
    // table); kept for callers through the meta-object.
    void onSelectClick();
    void onMoveClick();
    void onRotateClick();
    void onScaleClick();
    void onDecorateLineClick();
    void onLayer3dClick();
    void onEnvCubeClick();
    void onCreateEnvCube();
    void onShowEnvCube();
    void onHideEnvCube();
    void onSettingClick();
    void onStoneLine();
    void onFooterLine();
    void onPowerClick();
    void onPowerLine();
    void onPowerBox();
    void onPowerPanel();
    void onSelectLine();

private:
    void buildMenus();
    // The button of the mode, or null for a mode without one.
    QAbstractButton* modeButton(int mode) const;
    // A click on the mode's button: the mode, which stays on when it was.
    void switchMode(int mode);
    void resumeSelectModeLater();
    // Select mode, when no mode is on and no tool holds the view.
    void resumeSelectMode();
    void setModeButtons(int mode);
    void emptySlot(int slot);
    void setEnvCubesVisible(bool visible);
    std::vector<IView3DEventHandler*> ownedHandlers() const;

    std::unique_ptr<Ui::q3dopwidget> m_form;
    std::unique_ptr<Select3DViewHandler> m_select;
    std::unique_ptr<OperateTools> m_operateTools;
    // Each mode of the operate table with its button.
    std::map<int, QAbstractButton*> m_modeButtons;
    // The side panels become children of the side container once shown there, and may end
    // with it; the pointers notice.
    QPointer<QEnvEditWidget> m_envWidget;
    QPointer<QSettingWidget> m_settingWidget;
    std::unique_ptr<PowerBoxPlaceViewHandler> m_powerBox;
    std::unique_ptr<PowerLineCreator> m_powerLine;
    std::unique_ptr<PowerPanelPlaceViewHandler> m_powerPanel;
    std::unique_ptr<PowerLineSelectHandler> m_lineSelect;
    std::map<int, Q3dControlWidget*> m_panels;
    QPointer<Q3dObjectOpFrame> m_frame;
    std::unique_ptr<DecorateLineCreateHandler> m_footerLine;
    std::unique_ptr<DecorateLineCreateHandler> m_stoneLine;
    int m_mode = 0; // ModeNone
    std::unique_ptr<QMenu> m_envCubeMenu;
    std::unique_ptr<QMenu> m_decorateLineMenu;
    std::unique_ptr<QMenu> m_powerMenu;
    SignalSaferGroup m_connections;
};
