/*
 * Drives the tool strip of the 2D plan. The strip owns one handler per tool; a press on a tool's
 * button makes the handler follow the button, and the creating tools have the select tool as their
 * next handler. Signals from the object editor, the symbol library and the document come back here
 * to switch tools or to enable buttons, and the view reports its zoom to the zoom box. Services
 * are looked up at each use, and an action whose service is absent does nothing. The destructor
 * takes the handlers out of the view service before they are destroyed.
 */
#include "ui/QWallOpWidget.h"

#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/WallAttachment.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EventBoundary.h"
#include "foundation/Files.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/SignalBlocker.h"
#include "plan2d/tools/CeilingLampCreators.h"
#include "plan2d/tools/CreateAreaHandler.h"
#include "plan2d/tools/CreateDoorViewHandler.h"
#include "plan2d/tools/CreateObjectViewHandler.h"
#include "plan2d/tools/CreatePillarViewHandler.h"
#include "plan2d/tools/CreateWallViewHandler.h"
#include "plan2d/tools/CreateWindowHandler.h"
#include "plan2d/tools/RuleCreateHandler.h"
#include "plan2d/tools/SelectTool.h"
#include "ui/QHelpWidget.h"
#include "ui/QLayerManager.h"
#include "ui/QSymbolBrowser.h"
#include "ui/WindowOver.h"
#include "ui/plan/PlanExport.h"
#include "web/QFeedback.h"
#include "widgets/IEditorApp.h"
#include "widgets/StripScroller.h"

#include <QMenu>
#include <QPointer>
#include <QWindow>
#include <QtPlatformHeaders/QXcbWindowFunctions>

#include <cmath>

namespace {

// Holds a pointer to a member of the form rather than to a box, so the table can be static; the
// box is found when the pointer is applied to a form.
struct FilterBit {
    QCheckBox* Ui_QWallOpWidget::*box;
    int bit;
};

// The selection bit of the class each filter box stands for.
const FilterBit kFilterBits[] = {
    {&Ui_QWallOpWidget::_chWall, 1},           {&Ui_QWallOpWidget::_chPillar, 16},
    {&Ui_QWallOpWidget::_chObject, 8},         {&Ui_QWallOpWidget::_chText, 32},
    {&Ui_QWallOpWidget::_chWindow, 4},         {&Ui_QWallOpWidget::_chDoor, 2},
    {&Ui_QWallOpWidget::_chArea, 64},          {&Ui_QWallOpWidget::_chPointLight, 256},
    {&Ui_QWallOpWidget::_chLampLight, 1024},   {&Ui_QWallOpWidget::_chCeiling, 2048},
    {&Ui_QWallOpWidget::_chRule, 65536},
};

// Without an application service the panel is simply not shown.
void showInPanel(QWidget* panel)
{
    if (IEditorApp* app = IEditorApp::service())
        app->show2DOperationPanel(panel);
}

// May be null, so callers test it; none of them keeps the pointer for later.
IView2D* planView()
{
    return IViewService2D::registeredView();
}

// The number of an entry of the zoom box ("150%").
int zoomPercent(QString text)
{
    // Text that is not a whole number, such as "12.5%", gives 0.
    text.remove(QLatin1Char('%'));
    return text.toInt(nullptr, 10);
}

} // namespace

QWallOpWidget::QWallOpWidget(QWidget* parent) : QFrame(parent)
{
    m_form.setupUi(this);
    // A window narrower than the strip slides it rather than losing its last buttons.
    new StripScroller(this);
    // The form's pointers are set by setupUi, so nothing may use them before that call.
    const Ui_QWallOpWidget& f = m_form;
    connect(f._btnAddWall, &QToolButton::clicked, this, &QWallOpWidget::onWallAddClick);
    connect(f._btnAddDoor, &QToolButton::clicked, this, &QWallOpWidget::onDoorAddClick);
    connect(f._btnAddWnd, &QToolButton::clicked, this, &QWallOpWidget::onWndAddClick);
    connect(f._btnAddObj, &QToolButton::clicked, this, &QWallOpWidget::onAddObjClick);
    connect(f._btnSelObj, &QToolButton::clicked, this, &QWallOpWidget::onSelObjClick);

    m_wallTool = std::make_unique<CreateWallViewHandler>();
    m_wallTool->setButton(f._btnAddWall);
    m_doorTool = std::make_unique<CreateDoorViewHandler>();
    m_doorTool->setButton(f._btnAddDoor);
    m_windowTool = std::make_unique<CreateWindowHandler>();
    m_windowTool->setButton(f._btnAddWnd);
    m_objectTool = std::make_unique<CreateObjectViewHandler>();
    m_objectTool->setButton(f._btnAddObj);
    m_ruleTool = std::make_unique<RuleCreateHandler>();
    m_ruleTool->setButton(f._btnRule);
    // The select tool comes in a wrapper; the handler inside it is what takes the button and goes
    // into the view's slots.
    m_selectTool = createSelectTool();
    m_selectTool->handler()->setButton(f._btnSelObj);

    // The same boxes as in kFilterBits: one left out here would have its change noticed only when
    // another box is clicked. The clicked signal is not sent by setChecked, so setting a box from
    // code does not send a new mask.
    for (QCheckBox* box : {f._chWall, f._chDoor, f._chWindow, f._chObject, f._chPillar, f._chText, f._chArea,
                           f._chRule, f._chCeiling, f._chPointLight, f._chLampLight})
        connect(box, &QCheckBox::clicked, this, &QWallOpWidget::onSelectFilterChange);

    WithButtonViewHandler* select = m_selectTool->handler();
    m_pillarTool = std::make_unique<CreatePillarViewHandler>();
    m_pillarTool->setButton(f._btnAddPillar);
    // The casts give the braced list one common pointer type, without which the loop does not
    // compile. The area, ceiling and rule tools get the same next handler below, right after they
    // are made or once the select handler is known.
    for (WithButtonViewHandler* tool : {static_cast<WithButtonViewHandler*>(m_wallTool.get()),
                                        static_cast<WithButtonViewHandler*>(m_objectTool.get()),
                                        static_cast<WithButtonViewHandler*>(m_windowTool.get()),
                                        static_cast<WithButtonViewHandler*>(m_doorTool.get()),
                                        static_cast<WithButtonViewHandler*>(m_pillarTool.get())})
        tool->setNextHandler(select);
    m_areaTool = std::make_unique<CreateAreaHandler>();
    m_areaTool->setButton(f._btnAddArea);
    m_areaTool->setNextHandler(select);
    // One handler serves the ceiling lamp, the spot lamp and the ceiling; startCeilingTool gives
    // it the creator for the kind wanted.
    m_ceilingTool = std::make_unique<CreateObjectAbstractViewHandler>();
    m_ceilingTool->setButton(f._btnSkyGround);
    m_ceilingTool->setNextHandler(select);
    m_ruleTool->setNextHandler(select);

    // Delete and the stacking buttons act on the selection: they take a press only when there
    // is one to act on.
    if (IObjectEditor* editor = IObjectEditor::service()) {
        // The connections are made only here, so the editor and the symbol library have to be
        // registered before the strip is built.
        m_selectionConnection = std::make_unique<SignalSafer<void(IObjectEditor*)>>(
            editor->selectionChanged,
            SignalSlotRecord<void(IObjectEditor*)>(this, &QWallOpWidget::onSelectionChanged),
            0.5f);
        m_outsideSelectionConnection = std::make_unique<SignalSafer<void()>>(
            editor->selectingFromOutside, SignalSlotRecord<void()>(this, &QWallOpWidget::onSelectingFromOutside), 0.5f);
    }
    if (ISymbolManager* symbols = ISymbolManager::service())
        m_symbolConnection = std::make_unique<SignalSafer<void(DxfSymbol*)>>(
            symbols->currentSymbolChanged, SignalSlotRecord<void(DxfSymbol*)>(this, &QWallOpWidget::onCurrentSymbolChanged),
            0.5f);

    f._btnDeleteObject->setEnabled(false);

    // A tool button does not take ownership of its menu, so the strip keeps it.
    m_skyGroundMenu = std::make_unique<QMenu>();
    connect(m_skyGroundMenu->addAction(QStringLiteral("吸顶灯")), &QAction::triggered, this, &QWallOpWidget::onPointLight);
    connect(m_skyGroundMenu->addAction(QStringLiteral("筒灯")), &QAction::triggered, this, &QWallOpWidget::onLampLight);
    connect(m_skyGroundMenu->addAction(QStringLiteral("吊顶")), &QAction::triggered, this, &QWallOpWidget::onCeilingRect);
    f._btnSkyGround->setMenu(m_skyGroundMenu.get());

    // Unlike clicked, toggled also reports a change made by setChecked, as in
    // onSelectingFromOutside, so the selection buttons follow every change of this button.
    connect(f._btnSelObj, &QToolButton::toggled, this, &QWallOpWidget::onObjButtonToggle);
    connect(f._btnAddPillar, &QToolButton::clicked, this, &QWallOpWidget::onPillarClick);
    connect(f._btnDeleteObject, &QToolButton::clicked, this, &QWallOpWidget::deleteSelection);
    connect(f._btnZoomIn, &QToolButton::clicked, this, &QWallOpWidget::onZoomIn);
    connect(f._btnZoomOut, &QToolButton::clicked, this, &QWallOpWidget::onZoomOut);
    connect(f._btnToTop, &QToolButton::clicked, this, &QWallOpWidget::onZTop);
    connect(f._btnToBottom, &QToolButton::clicked, this, &QWallOpWidget::onZBottom);
    connect(f._btnText, &QToolButton::clicked, this, &QWallOpWidget::onTextClick);
    connect(f._btnExpImg, &QToolButton::clicked, this, &QWallOpWidget::onExpImgClick);
    connect(f._btnExpCAD, &QToolButton::clicked, this, &QWallOpWidget::onExpCADClick);
    connect(f._btnHelp, &QToolButton::clicked, this, &QWallOpWidget::onHelpClick);
    connect(f._btnAddArea, &QToolButton::clicked, this, &QWallOpWidget::onAreaClick);
    connect(f._btnLayers, &QToolButton::clicked, this, &QWallOpWidget::onLayerManageClick);
    connect(f._btnSkyGround, &QToolButton::clicked, this, &QWallOpWidget::onSkyGroundClick);
    connect(f._btnRule, &QToolButton::clicked, this, &QWallOpWidget::onRuleClick);
    connect(f._btnFeedback, &QToolButton::clicked, this, &QWallOpWidget::onFeedbackClick);
    // The signal is overloaded, so the text version is named. An index would not do: showZoom
    // inserts and removes entries, so the same index can stand for different percentages.
    connect(f._cmbZoom, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &QWallOpWidget::onZoomSelectChange);
    // The box follows the zoom however it changes: the wheel, the keys and the buttons too.
    if (IView2D* view = planView()) {
        // The listener stays with the view when the strip ends; the guarded pointer is null from
        // then on and the call does nothing.
        QPointer<QWallOpWidget> self(this);
        view->setZoomListener([self](float zoom) {
            if (self)
                self->showZoom(zoom);
        });
    }

    m_resetConnection = std::make_unique<SignalSafer<void()>>(
        documentReset, SignalSlotRecord<void()>(this, &QWallOpWidget::onDocumentReset), 0.5f);
}

// The handlers and the connections must go while all members still exist, so this is done in the
// body and not left to member destruction.
QWallOpWidget::~QWallOpWidget()
{
    // A tool still sitting in a slot would be called after it is gone.
    if (IViewService2D* service = IViewService2D::service()) {
        for (WithButtonViewHandler* tool :
             {wallTool(), doorTool(), windowTool(), objectTool(), pillarTool(), areaTool(), ruleTool(),
              static_cast<WithButtonViewHandler*>(m_ceilingTool.get()), selectTool()})
        {
            // The strip keeps no record of where a tool sits, so each tool is removed from every
            // slot from 1 up, and forgotten only after that.
            for (int slot = 1; slot < IViewService2D::kSlotCount; ++slot)
                service->removeHandler(tool, slot);
            service->forgetHandler(tool);
        }
    }
    // Ended by hand so that no signal reaches the strip while its members are being destroyed.
    m_symbolConnection.reset();
    m_selectionConnection.reset();
    m_outsideSelectionConnection.reset();
    m_resetConnection.reset();
}

WithButtonViewHandler* QWallOpWidget::wallTool() const { return m_wallTool.get(); }
WithButtonViewHandler* QWallOpWidget::doorTool() const { return m_doorTool.get(); }
WithButtonViewHandler* QWallOpWidget::windowTool() const { return m_windowTool.get(); }
WithButtonViewHandler* QWallOpWidget::objectTool() const { return m_objectTool.get(); }
WithButtonViewHandler* QWallOpWidget::pillarTool() const { return m_pillarTool.get(); }
WithButtonViewHandler* QWallOpWidget::areaTool() const { return m_areaTool.get(); }
WithButtonViewHandler* QWallOpWidget::ruleTool() const { return m_ruleTool.get(); }
// Goes through the wrapper, so it may be called only after the constructor has created
// m_selectTool.
WithButtonViewHandler* QWallOpWidget::selectTool() const { return m_selectTool->handler(); }

// A newly chosen symbol switches to the object tool as a press would: click() also sends clicked,
// which runs onAddObjClick. If the button is already checked it is left alone, because another
// click could uncheck it and end the tool.
void QWallOpWidget::onCurrentSymbolChanged(DxfSymbol*)
{
    if (!m_form._btnAddObj->isChecked())
        m_form._btnAddObj->click();
}

// Goes through click() so that onSelObjClick runs too; checking the button alone would leave the
// handler unchanged.
void QWallOpWidget::onDocumentReset()
{
    m_form._btnSelObj->click();
}

// Qt toggles a checkable button before it sends clicked, so the handler finds the button's new
// state. The other slots that only call syncWithButton rely on the same order.
void QWallOpWidget::onWallAddClick()
{
    EventBoundary::run("wall tool", [&] { m_wallTool->syncWithButton(); });
}

void QWallOpWidget::onDoorAddClick()
{
    EventBoundary::run("door tool", [&] { m_doorTool->syncWithButton(); });
}

void QWallOpWidget::onWndAddClick()
{
    EventBoundary::run("window tool", [&] { m_windowTool->syncWithButton(); });
}

// The browser is brought up on every press, whichever way the button went, since the symbol to
// place is chosen there. onCurrentSymbolChanged also ends up here through click().
void QWallOpWidget::onAddObjClick()
{
    EventBoundary::run("object tool", [&] {
        m_objectTool->syncWithButton();
        showInPanel(QSymbolBrowser::instance());
    });
}

void QWallOpWidget::onSelObjClick()
{
    EventBoundary::run("select tool", [&] { selectTool()->syncWithButton(); });
}

void QWallOpWidget::onPillarClick()
{
    EventBoundary::run("pillar tool", [&] { m_pillarTool->syncWithButton(); });
}

void QWallOpWidget::deleteSelection()
{
    EventBoundary::run("delete selection", [&] {
        if (IObjectEditor* editor = IObjectEditor::service())
            editor->deleteSelection();
    });
}

// The new state is not passed on, because enableSelectionButtons reads the button itself.
void QWallOpWidget::onObjButtonToggle(bool)
{
    enableSelectionButtons();
}

void QWallOpWidget::onSelectionChanged(IObjectEditor*)
{
    enableSelectionButtons();
}

// Works out the state from scratch, so it can be called at any time and in any order. All three
// conditions count: with two objects selected but the wall tool's button checked, the buttons are
// off.
void QWallOpWidget::enableSelectionButtons()
{
    const IObjectEditor* editor = IObjectEditor::service();
    const bool selected = m_form._btnSelObj->isChecked() && editor && editor->selectionSize() > 0;
    m_form._btnDeleteObject->setEnabled(selected);
    m_form._btnToTop->setEnabled(selected);
    m_form._btnToBottom->setEnabled(selected);
}

// Makes the select tool the active one when a selection comes from elsewhere, as when the symbol
// browser selects an object it found.
void QWallOpWidget::onSelectingFromOutside()
{
    IViewService2D* service = IViewService2D::service();
    // The view's slot is asked, not the button: if the select handler already sits in slot 1 there
    // is nothing to switch.
    if (!service || service->handler(1) == selectTool())
        return;
    // setChecked sends toggled but not clicked, so onSelObjClick does not run and the handler has
    // to be synchronised by the next line.
    m_form._btnSelObj->setChecked(true);
    selectTool()->syncWithButton();
}

void QWallOpWidget::onZoomIn()
{
    if (IView2D* view = planView())
        view->zoomIn();
}

void QWallOpWidget::onZoomOut()
{
    if (IView2D* view = planView())
        view->zoomOut();
}

// Runs for a choice made in the box: "150%" becomes 150 for the view. Changes made by showZoom do
// not arrive here, as it blocks the box's signals.
void QWallOpWidget::onZoomSelectChange(const QString& text)
{
    if (IView2D* view = planView())
        view->setZoomPercent(zoomPercent(text));
}

// Shows the view's zoom as a whole percentage, adding an entry for it if the list has none.
void QWallOpWidget::showZoom(float zoom)
{
    // Rounded to the nearest percent, so 0.666 shows as 67%. Only the display is rounded; sent
    // back to the view, the 67 would change its zoom.
    const int percent = int(std::lround(zoom * 100));
    QComboBox* box = m_form._cmbZoom;
    // Showing the zoom must not set it again.
    SignalBlocker quiet(box);
    // A zoom between the box's steps stands in the list, in its place, while it lasts.
    for (int i = box->count() - 1; i >= 0; --i) {
        // Only entries inserted below carry true as their data, so the form's own steps are never
        // removed. Counting down keeps the indexes still to be visited valid after a removal.
        if (box->itemData(i).toBool() && zoomPercent(box->itemText(i)) != percent)
            box->removeItem(i);
    }
    const QString text = QStringLiteral("%1%").arg(percent);
    int index = box->findText(text);
    // The place is found by passing every smaller entry, which needs the list in ascending order:
    // with 50%, 100% and 150%, a zoom of 120 passes two entries and goes in at index 2.
    if (index < 0) {
        index = 0;
        while (index < box->count() && zoomPercent(box->itemText(index)) < percent)
            ++index;
        // The true marks the entry as a temporary one for the loop above to remove at a later
        // zoom.
        box->insertItem(index, text, true);
    }
    box->setCurrentIndex(index);
}

void QWallOpWidget::onZTop()
{
    EventBoundary::run("bring to front", [&] {
        if (IObjectEditor* editor = IObjectEditor::service())
            editor->bringSelectionToFront();
    });
}

void QWallOpWidget::onZBottom()
{
    EventBoundary::run("send to back", [&] {
        if (IObjectEditor* editor = IObjectEditor::service())
            editor->sendSelectionToBack();
    });
}

// Puts a new text with placeholder words in the middle of the visible part of the plan.
void QWallOpWidget::onTextClick()
{
    EventBoundary::run("new text", [&] {
        HomeDocument* document = HomeDocument::current();
        IView2D* view = planView();
        // Tested before the text is created, so that leaving here loses no object.
        if (!document || !view)
            return;
        auto* text = new HomeText();
        text->setText(QStringLiteral("文本，文本，文本"));
        const QWidget* widget = view->widget();
        // The mean of two opposite corners in plan coordinates, which holds whichever way the axes
        // run: corners at (0, 0) and (800, 600) give (400, 300).
        const Vector2 centre = (view->mapToWorld(0, 0) + view->mapToWorld(widget->width(), widget->height())) * 0.5f;
        // Half the size is taken off to centre the text and not its corner: a text of 100 by 20
        // goes to (350, 290). The words are set before this, since the bounds are those of the
        // text.
        text->setPosition(centre - text->bounds().size() * 0.5f);
        // Without a command manager the text is still added, but without an undo step.
        if (ICommandManager* commands = ICommandManager::service())
            commands->push(new CreateEntityCommand(text, false));
        document->addEntity(text);
    });
}

void QWallOpWidget::onExpImgClick()
{
    EventBoundary::run("export image", [] { PlanExport::exportImage(); });
}

void QWallOpWidget::onExpCADClick()
{
    EventBoundary::run("export CAD", [] { PlanExport::exportDxf(); });
}

void QWallOpWidget::onHelpClick()
{
    EventBoundary::run("help", [&] {
        if (!m_helpWidget)
            m_helpWidget = std::make_unique<QHelpWidget>();
        // A window of the window it helps with, kept above it by a window manager (X marks only
        // tool windows and dialogs transient for their window). No minimise: a window manager
        // minimises a transient window with the window it stands on, the main window and so the
        // whole program, which nothing may then bring back. Openbox offers minimise on every
        // window but toolbars (and menus), whatever the window asks for: the help is typed a
        // toolbar first, a tool window after it.
        QWidget* host = window();
        // Done at the first opening and again only if the strip has moved to another window. At
        // later openings the help keeps its native window.
        if (m_helpWidget->parentWidget() != host) {
            m_helpWidget->hide();
            m_helpWidget->setParent(host, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                              | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
            // Forces the native window into being; before that windowHandle() may be null and
            // there is nothing to set the type on.
            m_helpWidget->winId();
            QXcbWindowFunctions::setWmWindowType(m_helpWidget->windowHandle(), QXcbWindowFunctions::Toolbar);
        }
        // Until setHelpStandsOn has named a window, the help stands on the strip's own.
        standOn(m_helpWidget.get(), m_helpStandsOn ? m_helpStandsOn.data() : host);
        showOverWindow(m_helpWidget.get(), host);
    });
}

// The window is remembered for the next opening. A help that already has a parent has been set up
// by onHelpClick, so it is moved over at once.
void QWallOpWidget::setHelpStandsOn(QWidget* window)
{
    m_helpStandsOn = window;
    if (m_helpWidget && m_helpWidget->parentWidget())
        standOn(m_helpWidget.get(), window);
}

void QWallOpWidget::onAreaClick()
{
    EventBoundary::run("area tool", [&] { m_areaTool->syncWithButton(); });
}

void QWallOpWidget::onLayerManageClick()
{
    EventBoundary::run("layer manager", [&] {
        QLayerManager* layers = QLayerManager::instance();
        if (!layers)
            return;
        // The layer manager is one shared panel with a 2D and a 3D mode, so the mode is set before
        // it is shown here.
        layers->setMode3D(false);
        showInPanel(layers);
    });
}

void QWallOpWidget::onRuleClick()
{
    EventBoundary::run("rule tool", [&] { m_ruleTool->syncWithButton(); });
}

// Switches the shared ceiling handler to another kind of object, whether or not it is in use
// already. Both functions are replaced each time: passing null for the second clears
// fitLampUnderCeiling, which would otherwise stay after a spot lamp.
void QWallOpWidget::startCeilingTool(CreateObjectAbstractViewHandler::Creator creator,
                                     CreateObjectAbstractViewHandler::AdjustPosition adjust)
{
    m_ceilingTool->setCreator(std::move(creator));
    m_ceilingTool->setAdjustPosition(std::move(adjust));
    // Comes after the two setters, so that the new preview is made with the new creator.
    m_ceilingTool->restartPreview();
    m_ceilingTool->install();
}

// A press on the button itself starts with the ceiling lamp or, when it unchecks the button, ends
// the tool. The menu entries have their own slots and start their kind without looking at the
// button.
void QWallOpWidget::onSkyGroundClick()
{
    EventBoundary::run("ceiling tool", [&] {
        if (m_form._btnSkyGround->isChecked())
            startCeilingTool(createPointLight, nullptr);
        else
            m_ceilingTool->uninstall();
    });
}

void QWallOpWidget::onPointLight()
{
    EventBoundary::run("ceiling lamp", [&] { startCeilingTool(createPointLight, nullptr); });
}

void QWallOpWidget::onLampLight()
{
    // The only kind that passes a position adjustment.
    EventBoundary::run("spot lamp", [&] { startCeilingTool(createLampLight, fitLampUnderCeiling); });
}

void QWallOpWidget::onCeilingRect()
{
    EventBoundary::run("ceiling", [&] { startCeilingTool(createCeilingRect, nullptr); });
}

void QWallOpWidget::onFeedbackClick()
{
    // The dialog lives on the stack: exec() returns once it is closed, and it is destroyed on
    // leaving.
    QFeedback dialog;
    dialog.exec();
}

// Builds the whole mask anew from all boxes, so it does not matter which one was clicked. With
// only wall, door and window checked it is 1 + 2 + 4 = 7; with none it is 0.
void QWallOpWidget::onSelectFilterChange()
{
    int mask = 0;
    for (const FilterBit& entry : kFilterBits)
        if ((m_form.*entry.box)->isChecked())
            mask |= entry.bit;
    if (IObjectEditor* editor = IObjectEditor::service())
        editor->setFilterMask(mask);
}
