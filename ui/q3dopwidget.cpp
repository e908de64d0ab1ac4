#include "ui/q3dopwidget.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/HomeDocument.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomeAtWallObject.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/EventBoundary.h"
#include "render/engine/IView3DService.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"
#include "scene3d/tools/Object3DEditor.h"
#include "scene3d/tools/PowerLineCreator.h"
#include "scene3d/tools/PowerLineSelectHandler.h"
#include "scene3d/tools/Select3DViewHandler.h"
#include "scene3d/tools/WallPlaceObjectViewHandler.h"
#include "ui/EnvCubePlacement.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QEnvEditWidget.h"
#include "ui/QLayerManager.h"
#include "ui/QSettingWidget.h"
#include "ui/Toolbar3dTools.h"
#include "widgets/IEditorApp.h"
#include "widgets/StripScroller.h"

#include "ui_Q3dObjectOpFrame.h"
#include "ui_q3dopwidget.h"

#include <QAbstractButton>
#include <QMenu>
#include <set>

namespace {

// Power lines lie in this layer unless the user moved them.
constexpr int PowerLayerId = 4;

void showPowerLayer()
{
    HomeDocument* document = HomeDocument::current();
    // A design may have lost the layer; the tool still works on what is shown.
    if (HomeDesignLayer* layer = document ? document->findLayer(PowerLayerId) : nullptr)
        layer->setVisible(true, true);
}

QString cubeName(int number)
{
    return QStringLiteral("环境反射 ") + QString::number(number);
}

} // namespace

// Q_INIT_RESOURCE must be used outside any namespace.
static void initToolbarResourcesOnce()
{
    Q_INIT_RESOURCE(toolbar3d);
}

static void initToolbarResources()
{
    static const bool done = (initToolbarResourcesOnce(), true);
    (void)done;
}

q3dopwidget::q3dopwidget(QWidget* parent)
    : QFrame(parent), m_form(std::make_unique<Ui::q3dopwidget>())
{
    initToolbarResources();
    m_form->setupUi(this);
    // A window narrower than the toolbar slides it rather than losing its last buttons.
    new StripScroller(this);

    // A mode's first row names its button.
    for (const OperateTool& row : kToolbar3dTools)
        if (auto* button = findChild<QAbstractButton*>(row.button))
            m_modeButtons.emplace(row.mode, button);
    for (const auto& [mode, button] : m_modeButtons)
        connect(button, &QAbstractButton::clicked, this,
                [this, mode = mode] { EventBoundary::run("3D operate mode", [&] { switchMode(mode); }); });
    connect(m_form->_btnDecorateLine, SIGNAL(clicked()), this, SLOT(onDecorateLineClick()));
    connect(m_form->_btnPower, SIGNAL(clicked()), this, SLOT(onPowerClick()));
    connect(m_form->_btnEnvCube, SIGNAL(clicked()), this, SLOT(onEnvCubeClick()));
    connect(m_form->_btnEnv, SIGNAL(clicked()), this, SLOT(onEnvClick()));
    connect(m_form->_btnLayer3d, SIGNAL(clicked()), this, SLOT(onLayer3dClick()));
    connect(m_form->_btnSetting, SIGNAL(clicked()), this, SLOT(onSettingClick()));

    m_select = std::make_unique<Select3DViewHandler>();
    m_connections.connectFunction(m_select->deactivated, [this] { modeReset(); });

    m_operateTools = std::make_unique<OperateTools>(kToolbar3dTools);

    if (Object3DEditor* editor = Object3DEditor::instance())
        m_connections.connect(editor->selectionChanged, this, &q3dopwidget::onSelectionChanged, nullptr);

    Q3dControlWidget::createRegisteredWidgets(m_panels);

    buildMenus();
    // One operate mode is always on, so that a click in the view always does something; a
    // tool that takes the view from the modes gives it back to selection when it ends.
    for (WithButton3DViewHandler* tool : std::initializer_list<WithButton3DViewHandler*>{
             m_footerLine.get(), m_stoneLine.get(), m_powerBox.get(), m_powerLine.get(), m_powerPanel.get(),
             m_lineSelect.get()})
        m_connections.connectFunction(tool->deactivated, [this] { resumeSelectModeLater(); });
    setOperateMode(ModeSelect);
}

q3dopwidget::~q3dopwidget()
{
    // Nothing of ours may run while the tools leave their slots below.
    m_connections.clear();
    if (IView3DService* service = IView3DService::instance()) {
        for (IView3DEventHandler* handler : ownedHandlers())
            for (int slot = 1; slot < IView3DService::SlotCount; ++slot)
                service->removeHandler(handler, slot);
    }
    // The frame deletes the panel it holds; the guards skip what has already gone.
    std::vector<QPointer<QWidget>> panels = {m_frame.data(), m_envWidget.data(), m_settingWidget.data()};
    for (auto& [typeId, panel] : m_panels)
        panels.emplace_back(panel);
    for (QPointer<QWidget>& panel : panels)
        delete panel.data();
}

Q3dObjectOpFrame* q3dopwidget::selectionFrame() const
{
    return m_frame.data();
}

QEnvEditWidget* q3dopwidget::envWidget() const
{
    return m_envWidget.data();
}

QSettingWidget* q3dopwidget::settingWidget() const
{
    return m_settingWidget.data();
}

std::vector<IView3DEventHandler*> q3dopwidget::ownedHandlers() const
{
    std::vector<IView3DEventHandler*> handlers = m_operateTools->handlers();
    handlers.insert(handlers.begin(), m_select.get());
    handlers.insert(handlers.end(), {m_powerBox.get(), m_powerLine.get(), m_powerPanel.get(), m_lineSelect.get(),
                                     m_footerLine.get(), m_stoneLine.get()});
    return handlers;
}

void q3dopwidget::buildMenus()
{
    m_envCubeMenu = std::make_unique<QMenu>();
    m_envCubeMenu->addAction(QStringLiteral("创建"), this, SLOT(onCreateEnvCube()));
    m_envCubeMenu->addAction(QStringLiteral("隐藏"), this, SLOT(onHideEnvCube()));
    m_envCubeMenu->addAction(QStringLiteral("显示"), this, SLOT(onShowEnvCube()));
    m_form->_btnEnvCube->setMenu(m_envCubeMenu.get());

    m_decorateLineMenu = std::make_unique<QMenu>();
    m_decorateLineMenu->addAction(QStringLiteral("石膏线"), this, SLOT(onStoneLine()));
    m_decorateLineMenu->addAction(QStringLiteral("踢脚线"), this, SLOT(onFooterLine()));
    m_form->_btnDecorateLine->setMenu(m_decorateLineMenu.get());
    m_footerLine = std::make_unique<DecorateLineCreateHandler>();
    m_footerLine->button = m_form->_btnDecorateLine;
    m_footerLine->configure(DecorateLineCreateHandler::Kind::Skirting);
    m_stoneLine = std::make_unique<DecorateLineCreateHandler>();
    m_stoneLine->button = m_form->_btnDecorateLine;
    m_stoneLine->configure(DecorateLineCreateHandler::Kind::Cornice);

    m_powerMenu = std::make_unique<QMenu>();
    m_powerMenu->addAction(QStringLiteral("强电布线"), this, SLOT(onPowerLine()));
    m_powerMenu->addAction(QStringLiteral("配电箱"), this, SLOT(onPowerBox()));
    m_powerMenu->addAction(QStringLiteral("电路面板"), this, SLOT(onPowerPanel()));
    m_powerMenu->addAction(QStringLiteral("选取布线"), this, SLOT(onSelectLine()));
    m_form->_btnPower->setMenu(m_powerMenu.get());
    m_powerBox = std::make_unique<PowerBoxPlaceViewHandler>();
    m_powerLine = std::make_unique<PowerLineCreator>();
    m_powerPanel = std::make_unique<PowerPanelPlaceViewHandler>();
    m_lineSelect = std::make_unique<PowerLineSelectHandler>();
    for (WithButton3DViewHandler* tool : std::initializer_list<WithButton3DViewHandler*>{
             m_powerBox.get(), m_powerLine.get(), m_powerPanel.get(), m_lineSelect.get()})
        tool->button = m_form->_btnPower;
}

// Operate modes ------------------------------------------------------------------------------

void q3dopwidget::setOperateMode(int mode)
{
    m_mode = mode;
    IView3DService* service = IView3DService::instance();
    emptySlot(1);
    if (mode != ModeNone && service)
        service->setHandler(m_select.get(), 2);
    if (mode == ModeNone) {
        setModeButtons(ModeNone);
        // Leaving slot 2 runs the mode reset, which also clears the selection.
        if (service)
            service->removeHandler(m_select.get(), 2);
        return;
    }
    // A mode without a button of its own leaves the buttons as they are.
    if (modeButton(mode))
        setModeButtons(mode);
    refreshOperateHandlers();
}

QAbstractButton* q3dopwidget::modeButton(int mode) const
{
    const auto found = m_modeButtons.find(mode);
    return found != m_modeButtons.end() ? found->second : nullptr;
}

void q3dopwidget::switchMode(int mode)
{
    // The modes are exclusive and one is always on: a click on the one that is on keeps it,
    // with its tool and the selection.
    if (mode == m_mode) {
        setModeButtons(mode);
        return;
    }
    setOperateMode(mode);
}

void q3dopwidget::setModeButtons(int mode)
{
    for (const auto& [buttonMode, button] : m_modeButtons)
        button->setChecked(buttonMode == mode);
}

void q3dopwidget::onSelectClick()
{
    switchMode(ModeSelect);
}

void q3dopwidget::onMoveClick()
{
    switchMode(ModeMove);
}

void q3dopwidget::onRotateClick()
{
    switchMode(ModeRotate);
}

void q3dopwidget::onScaleClick()
{
    switchMode(ModeScale);
}

void q3dopwidget::modeReset()
{
    if (IView3DService* service = IView3DService::instance())
        m_operateTools->leave(*service);
    setModeButtons(ModeNone);
    m_mode = ModeNone;
    if (Object3DEditor* editor = Object3DEditor::instance())
        editor->select(nullptr, nullptr, nullptr);
    // The slots are being changed now: the select tool cannot go back into its own.
    resumeSelectModeLater();
}

void q3dopwidget::resumeSelectModeLater()
{
    DeferredCallQueue::post([toolbar = QPointer<q3dopwidget>(this)] {
        if (toolbar)
            toolbar->resumeSelectMode();
    });
}

void q3dopwidget::resumeSelectMode()
{
    IView3DService* service = IView3DService::instance();
    if (m_mode != ModeNone || !service)
        return;
    // A tool still holds the view.
    if (service->handler(1) || service->handler(2))
        return;
    setOperateMode(ModeSelect);
}

void q3dopwidget::refreshOperateHandlers()
{
    IView3DService* service = IView3DService::instance();
    if (!service)
        return;
    Object3DEditor* editor = Object3DEditor::instance();
    m_operateTools->route(*service, m_mode, editor ? editor->selected() : nullptr);
}

void q3dopwidget::onSelectionChanged(Ogre::SceneNode* node, Ogre::SubEntity* part)
{
    Object3DEditor* editor = Object3DEditor::instance();
    ObjectBase3d* selected = editor ? editor->selected() : nullptr;
    IEditorApp* editorApp = IEditorApp::service();
    if (selected) {
        if (!m_frame)
            m_frame = new Q3dObjectOpFrame(nullptr);
        if (editorApp)
            editorApp->show3DOperationPanel(m_frame);
        const auto found = m_panels.find(selected->entity() ? selected->entity()->typeId() : -1);
        m_frame->setOpWidget(found != m_panels.end() ? found->second : nullptr);
    } else if (editorApp && m_frame && editorApp->current3DOperationPanel() == m_frame) {
        editorApp->show3DOperationPanel(nullptr);
    }
    if (m_frame)
        m_frame->setSelection(selected, node, part);
    refreshOperateHandlers();
}

// Tools --------------------------------------------------------------------------------------

void q3dopwidget::emptySlot(int slot)
{
    if (IView3DService* service = IView3DService::instance())
        service->setHandler(nullptr, slot);
}

void q3dopwidget::onDecorateLineClick()
{
    if (!m_form->_btnDecorateLine->isChecked()) {
        m_stoneLine->uninstall();
        m_footerLine->uninstall();
        return;
    }
    m_stoneLine->install();
    emptySlot(2);
}

void q3dopwidget::onStoneLine()
{
    m_stoneLine->install();
    emptySlot(2);
}

void q3dopwidget::onFooterLine()
{
    m_footerLine->install();
    emptySlot(2);
}

void q3dopwidget::onPowerClick()
{
    if (!m_form->_btnPower->isChecked()) {
        // Any of the four may have been armed from the menu; the button speaks for all.
        m_powerLine->uninstall();
        m_powerBox->uninstall();
        m_powerPanel->uninstall();
        m_lineSelect->uninstall();
        return;
    }
    // Armed by its button as from its menu: the mode and its selection end, so that no key
    // meant for the tool acts on what was selected.
    onPowerLine();
}

void q3dopwidget::onPowerLine()
{
    emptySlot(2);
    m_powerLine->install();
    showPowerLayer();
}

void q3dopwidget::onPowerBox()
{
    emptySlot(2);
    m_powerBox->install();
    showPowerLayer();
}

void q3dopwidget::onPowerPanel()
{
    emptySlot(2);
    m_powerPanel->install();
    showPowerLayer();
}

void q3dopwidget::onSelectLine()
{
    // Lines of a hidden layer cannot be picked: the layer is shown before the tool gathers
    // the lines it offers.
    showPowerLayer();
    m_lineSelect->install();
    emptySlot(2);
}

// Reflection cubes ---------------------------------------------------------------------------

void q3dopwidget::setEnvCubesVisible(bool visible)
{
    HomeDocument* document = HomeDocument::current();
    if (!document)
        return;
    // What the spheres show is not saved: the design stays as it was.
    std::vector<HomeEntityBase*> cubes;
    document->collectEntities(cubes, HomeEnvCube::kTypeId);
    for (HomeEntityBase* cube : cubes) {
        if (cube->isVisible(true) != visible)
            cube->setVisible(visible, true);
    }
}

void q3dopwidget::onShowEnvCube()
{
    setEnvCubesVisible(true);
}

void q3dopwidget::onHideEnvCube()
{
    setEnvCubesVisible(false);
}

void q3dopwidget::onEnvCubeClick()
{
    if (m_form->_btnEnvCube->isChecked())
        onShowEnvCube();
    else
        onHideEnvCube();
}

void q3dopwidget::onCreateEnvCube()
{
    HomeDocument* document = HomeDocument::current();
    if (!document)
        return;
    std::vector<HomeEntityBase*> live;
    document->collectEntities(live, HomeEnvCube::kTypeId);
    std::set<QString> taken;
    for (HomeEntityBase* cube : live)
        taken.insert(static_cast<HomeEnvCube*>(cube)->name());
    int number = 1;
    while (taken.count(cubeName(number)))
        ++number;

    std::vector<HomeEntityBase*> areas;
    document->collectEntities(areas, HomeArea::kTypeId);
    std::vector<std::vector<Vector2>> rooms;
    for (HomeEntityBase* entity : areas) {
        std::vector<Vector2>& room = rooms.emplace_back();
        for (const HomeAreaPoint* corner : static_cast<HomeArea*>(entity)->getPolygon())
            room.push_back(corner->position());
    }

    auto* cube = new HomeEnvCube;
    // The cube's own position: its move interface would only shift the capture point,
    // which must stay inside the box at the origin.
    cube->setPosition3d(EnvCubePlacement::place(ViewGlobals::cameraPosition(), ViewGlobals::cameraDirection(), rooms));
    cube->classDefinition()->findField("name")->value<QString>(cube) = cubeName(number);
    document->addEntity(cube);
    cube->setVisible(true, true);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CreateEntityCommand(cube, false));
}

// Side panels --------------------------------------------------------------------------------

void q3dopwidget::onEnvClick()
{
    if (!m_envWidget) {
        m_envWidget = new QEnvEditWidget(nullptr);
        // The sun's direction tool takes the view from the modes as the other tools do, and
        // gives it back to selection as it ends.
        connect(m_envWidget, &QEnvEditWidget::directionToolEnded, this, [this] { resumeSelectModeLater(); });
    }
    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->show3DOperationPanel(m_envWidget);
    m_envWidget->showEnvProperties();
}

void q3dopwidget::onLayer3dClick()
{
    QLayerManager* layers = QLayerManager::instance();
    layers->setMode3D(true);
    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->show3DOperationPanel(layers);
}

void q3dopwidget::onSettingClick()
{
    if (!m_settingWidget)
        m_settingWidget = new QSettingWidget(nullptr);
    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->show3DOperationPanel(m_settingWidget);
}
