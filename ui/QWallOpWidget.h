#pragma once

#include "foundation/SignalSafer.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/tools/CreateObjectAbstractViewHandler.h"
#include "ui/QWallOpWidgetForm.h"

#include <QFrame>
#include <QPointer>
#include <memory>

class CreateAreaHandler;
class CreateDoorViewHandler;
class CreateObjectViewHandler;
class CreatePillarViewHandler;
class CreateWallViewHandler;
class CreateWindowHandler;
class DxfSymbol;
class QHelpWidget;
class QMenu;
class RuleCreateHandler;
class SelectTool;
class WithButtonViewHandler;

// The tool strip of the 2D work area: it owns every tool of the plan editor, each bound to
// its checkable button, and carries the plan commands (filter, delete, z-order, layers, zoom,
// text, lamps and ceilings, export, help, feedback). Which tool is active is held by the view
// service (slot 1), not here.
class QWallOpWidget : public QFrame {
    Q_OBJECT
public:
    explicit QWallOpWidget(QWidget* parent = nullptr);
    ~QWallOpWidget() override;

    const Ui_QWallOpWidget& form() const { return m_form; }
    // The panel's help viewer; null until the help button was first clicked.
    QHelpWidget* helpWidget() const { return m_helpWidget.get(); }
    // The window the help stands on, above which it stays: the main window, or the 3D window
    // beside the plan, which would otherwise cover it.
    void setHelpStandsOn(QWidget* window);

    WithButtonViewHandler* wallTool() const;
    WithButtonViewHandler* doorTool() const;
    WithButtonViewHandler* windowTool() const;
    WithButtonViewHandler* objectTool() const;
    WithButtonViewHandler* pillarTool() const;
    WithButtonViewHandler* areaTool() const;
    WithButtonViewHandler* ruleTool() const;
    CreateObjectAbstractViewHandler* ceilingTool() const { return m_ceilingTool.get(); }
    WithButtonViewHandler* selectTool() const;

    // Choosing a symbol switches the object tool on when it is off.
    void onCurrentSymbolChanged(DxfSymbol* symbol);

public Q_SLOTS:
    void onWallAddClick();
    void onDoorAddClick();
    void onWndAddClick();
    void onAddObjClick();
    void onSelObjClick();
    void onPillarClick();
    void deleteSelection();
    void onObjButtonToggle(bool);
    void onZoomIn();
    void onZoomOut();
    void onZoomSelectChange(const QString& text);
    void onZTop();
    void onZBottom();
    void onTextClick();
    void onExpImgClick();
    void onExpCADClick();
    void onHelpClick();
    void onAreaClick();
    void onLayerManageClick();
    void onRuleClick();
    void onSkyGroundClick();
    void onPointLight();
    void onLampLight();
    void onCeilingRect();
    void onFeedbackClick();
    void onSelectFilterChange();

private:
    void onSelectionChanged(IObjectEditor*);
    void enableSelectionButtons();
    // Something other than the select tool is about to select: the select tool takes the
    // view, ending the tool that held it, as a click on its button does.
    void onSelectingFromOutside();
    void onDocumentReset();
    // The zoom box shows the view's zoom as the current entry; a zoom between the box's own
    // entries gets one in its place for as long as it lasts.
    void showZoom(float zoom);
    // Gives the lamp and ceiling tool its creator and position callback, then places with it.
    void startCeilingTool(CreateObjectAbstractViewHandler::Creator creator,
                          CreateObjectAbstractViewHandler::AdjustPosition adjust);

    Ui_QWallOpWidget m_form;
    std::unique_ptr<CreateWallViewHandler> m_wallTool;
    std::unique_ptr<CreateDoorViewHandler> m_doorTool;
    std::unique_ptr<CreateWindowHandler> m_windowTool;
    std::unique_ptr<CreateObjectViewHandler> m_objectTool;
    std::unique_ptr<RuleCreateHandler> m_ruleTool;
    std::unique_ptr<SelectTool> m_selectTool;
    std::unique_ptr<CreatePillarViewHandler> m_pillarTool;
    std::unique_ptr<CreateAreaHandler> m_areaTool;
    std::unique_ptr<CreateObjectAbstractViewHandler> m_ceilingTool;
    std::unique_ptr<QMenu> m_skyGroundMenu;
    std::unique_ptr<QHelpWidget> m_helpWidget;
    QPointer<QWidget> m_helpStandsOn;
    std::unique_ptr<SignalSafer<void(DxfSymbol*)>> m_symbolConnection;
    std::unique_ptr<SignalSafer<void(IObjectEditor*)>> m_selectionConnection;
    std::unique_ptr<SignalSafer<void()>> m_outsideSelectionConnection;
    std::unique_ptr<SignalSafer<void()>> m_resetConnection;
};
