#include "app/Domivo.h"

#include "ui_Domivo.h"

#include "app/QDomivoApp.h"
#include "document/environment/RenderSetting.h"
#include "document/home/DesignFile.h"
#include "document/home/DesignFileRead.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/EventBoundary.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IViewService2D.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/View3DEvents.h"
#include "render/window/Q3DView.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/GraphicsDeviceCheck.h"
#include "ui/InterfaceTexts.h"
#include "ui/PathCase.h"
#include "ui/Q2DMainFrame.h"
#include "ui/Q3DOperateFrame.h"
#include "ui/QAbout.h"
#include "ui/QDebugConsole.h"
#include "ui/QWallOpWidget.h"
#include "ui/QWidgetSpy.h"
#include "ui/RecentFile.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "web/HttpTransport.h"
#include "web/UsingId.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/IEditorApp.h"
#include "widgets/InputHold.h"
#include "widgets/PlainText.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleOption>
#include <QWindow>
#include <optional>

namespace {

const QColor kTopLineColour(0, 180, 255);
// Room the title keeps beside the window buttons at the least window width: a design's file
// name of a dozen Chinese characters with the modified mark, behind the ellipsis that stands
// for its folder.
constexpr int kTitleMinimumWidth = 320;
// The least height of the work areas: the 3D toolbar over the selection's operation and
// property panes of the 3D side panel.
constexpr int kWorkAreaMinimumHeight = 460;

std::vector<DisplayArea> desktopDisplays()
{
    std::vector<DisplayArea> displays;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        displays.push_back({g.x(), g.width(), g.height()});
    }
    return displays;
}

int desktopTaskBarStrip()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() - primary->availableGeometry().height() : 0;
}

void emitViewMode(bool show3d, bool show2d)
{
    if (IViewService2D* service = IViewService2D::service())
        service->viewModeChanged.emit(show3d, show2d);
}

// The action takes the button's picture first, so the button keeps it and shows the
// action's text as its tool tip.
void giveDefaultAction(QToolButton* button, QAction* action)
{
    action->setIcon(button->icon());
    button->setDefaultAction(action);
}

// Tells the user why the design file was not opened.
void showOpenFailure(QWidget* parent, DesignFile::Refusal why)
{
    QString text = QStringLiteral("打开文件失败，文件不是有效的设计文档");
    if (why == DesignFile::Refusal::TooManyEntities)
        text = QStringLiteral("打开文件失败：设计中的对象太多，本软件打不开这么大的设计");
    else if (why == DesignFile::Refusal::HoldsTooMuch)
        text = QStringLiteral("打开文件失败：设计中的对象太大，或所含的点、模型部件或文字太多，本软件打不开这么大的设计");
    else if (why == DesignFile::Refusal::TextTooLarge)
        text = QStringLiteral("打开文件失败：设计中的内容太多，本软件打不开这么大的设计");
    else if (why == DesignFile::Refusal::PicturesTooLarge)
        text = QStringLiteral("打开文件失败：设计中的贴图图片太多或太大，本软件打不开这么大的设计");
    else if (why == DesignFile::Refusal::OutOfMemory)
        text = QStringLiteral("打开文件失败：内存不足，这台电脑打不开这么大的设计");
    else if (why == DesignFile::Refusal::EmbeddedTooLarge)
        text = QStringLiteral("打开文件失败：设计中嵌入的贴图和模型文件合计超过 %1 MB，本软件打不开")
                   .arg(EmbedFileManager::kMaxTotalBytes / (1024 * 1024));
    showPlainMessage(parent, QMessageBox::Critical, QStringLiteral("错误"), text);
}

} // namespace

Domivo::Domivo(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_form(new Ui::DomivoClass)
    , m_displays(desktopDisplays)
    , m_taskBarStrip(desktopTaskBarStrip)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/Resources/business_icon32.png")));
    m_form->setupUi(this);
    m_form->_lbTitle->setTargetWindow(this);
    fitMinimumSize();
    // Frame steps would compete with the move while the title is dragged.
    connect(m_form->_lbTitle, &QDragableWindowTitle::dragStarted, this, [] {
        if (QDomivoApp* app = QDomivoApp::single())
            app->stopTickTimer();
    });
    connect(m_form->_lbTitle, &QDragableWindowTitle::dragFinished, this, [] {
        if (QDomivoApp* app = QDomivoApp::single())
            app->startTickTimer();
    });

    auto* frame2d = new Q2DMainFrame(this);
    m_frame2d = frame2d;
    m_frame3d = new Q3DOperateFrame(this);
    m_frame3d->hide();
    m_frame2d->move(0, 26);
    frame2d->view()->setDropHandler([this](const QString& path) { onViewFileDropped(path); });

    // The document comes on a later tick, once this window is complete.
    DeferredCallQueue::post([] {
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
    });

    setWindowFlags(Qt::FramelessWindowHint);
    QByteArray geometry = readFileBytes(appFilePath("/appState/ui_geometry.dat"));
    if (geometry.isEmpty())
        geometry = readFileBytes(appFilePath("/ui_def_geometry.dat"));
    // Not through Qt's restoreGeometry: it keeps room above the window for the title bar a
    // window manager would add, where this window draws its own, and it would have the window
    // manager maximise a window that maximises itself.
    if (const std::optional<SavedWindow> saved = savedWindow(geometry)) {
        setGeometry(restoredWindowRect(saved->normal, m_displays(), m_taskBarStrip()));
        if (saved->maximised)
            maximise();
    }
    initMenu();

    if (ICommandManager* commands = ICommandManager::service())
        m_connections.connectFunction(commands->changed, [this] { onCommandStackChanged(); });
    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->setViewKeyHandler(this, &Domivo::on3DViewKey);

    connect(m_form->_btn3d, SIGNAL(clicked()), this, SLOT(on3dClick()));
    connect(m_form->_btn2d, SIGNAL(clicked()), this, SLOT(on2dClick()));
    connect(m_form->_btn2d3d, SIGNAL(clicked()), this, SLOT(on2d3dClick()));

    RenderSetting::instance()->load();

    setMouseTracking(true);
    watchForBorders(this);
}

Domivo::~Domivo()
{
    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->setViewKeyHandler(nullptr);
    // Ended before its close did: the design is taken down at once, and the engine's render
    // window before the 3D frame that holds it.
    m_read.reset();
    if (m_closing && !m_closed) {
        if (HomeDocument* document = HomeDocument::current())
            document->clear();
        if (RenderEngine* engine = RenderEngine::existing())
            engine->destroyRenderWindow();
    }
    // The 3D frame, a child in every mode, goes while this window's members still stand.
    delete m_frame3d;
}

void Domivo::initMenu()
{
    m_mainMenu = new QMenu(textMenu(), this);
    m_form->appButton->setMenu(m_mainMenu);

    m_fileMenu = new QMenu(textFile(), this);
    m_mainMenu->addMenu(m_fileMenu);
    connect(m_fileMenu->addAction(textNew()), SIGNAL(triggered()), this, SLOT(onNewFile()));
    connect(m_fileMenu->addAction(textOpen()), SIGNAL(triggered()), this, SLOT(onOpen()));
    QAction* save = m_fileMenu->addAction(textSave());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, SIGNAL(triggered()), this, SLOT(onSave()));
    giveDefaultAction(m_form->_btnSave, save);
    QAction* saveAs = m_fileMenu->addAction(textSaveAs());
    connect(saveAs, SIGNAL(triggered()), this, SLOT(onSaveAs()));
    giveDefaultAction(m_form->_btnSaveAs, saveAs);

    m_editMenu = new QMenu(textEdit(), this);
    m_mainMenu->addMenu(m_editMenu);
    QAction* undo = m_editMenu->addAction(textUndo());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, SIGNAL(triggered()), this, SLOT(onUndo()));
    giveDefaultAction(m_form->_btnUndo, undo);
    QAction* redo = m_editMenu->addAction(textRedo());
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(redo, SIGNAL(triggered()), this, SLOT(onRedo()));
    giveDefaultAction(m_form->_btnRedo, redo);
    connect(m_editMenu->addAction(textDelete()), SIGNAL(triggered()), this, SLOT(onDel()));

    connect(m_mainMenu->addAction(QStringLiteral("关于")), SIGNAL(triggered()), this, SLOT(onAbout()));
    connect(m_mainMenu->addAction(textExit()), SIGNAL(triggered()), this, SLOT(close()));
    connect(m_mainMenu->addAction(QStringLiteral("注销并退出")), SIGNAL(triggered()), this, SLOT(onLogout()));

    connect(m_form->appButton, SIGNAL(clicked()), m_form->appButton, SLOT(showMenu()));
    connect(m_form->closeAppButton, SIGNAL(clicked()), this, SLOT(close()));
    connect(m_form->minimizeButton, SIGNAL(clicked()), this, SLOT(onMinimizeClick()));
    connect(m_form->maxRestoreButton, SIGNAL(clicked()), this, SLOT(onMaxRestoreClick()));

    RecentFile* recent = RecentFile::instance();
    recent->load();
    recent->fillMenu(m_mainMenu);
    QPointer<Domivo> self(this);
    recent->openHandler = [self](const QString& path) {
        if (self)
            self->doOpen(path);
    };
}

// View modes -------------------------------------------------------------------------------

void Domivo::setViewButtons(bool enable2d, bool enable3d, bool enable2d3d)
{
    m_form->_btn2d->setEnabled(enable2d);
    m_form->_btn3d->setEnabled(enable3d);
    m_form->_btn2d3d->setEnabled(enable2d3d);
}

void Domivo::on2dClick()
{
    EventBoundary::run("2D view", [&] {
        m_placeBesideFramed = false;
        if (m_frame3d)
            m_frame3d->hide();
        closeDetachedWindow();
        if (m_frame2d)
            m_frame2d->show();
        setViewButtons(false, true, true);
        emitViewMode(false, true);
    });
}

void Domivo::on3dClick()
{
    EventBoundary::run("3D view", [&] {
        if (refuses3DView()) {
            showPlainMessage(this, QMessageBox::Critical, QStringLiteral("错误"),
                             QStringLiteral("您的3D显卡不支持本软件的渲染需求，暂时只能使用平面图设计。"));
            return;
        }
        setViewButtons(true, false, true);
        m_placeBesideFramed = false;
        if (m_frame3d) {
            closeDetachedWindow();
            if (m_frame3d->parentWidget() != this)
                m_frame3d->setParent(this, Qt::WindowFlags());
            m_frame3d->show();
            placeFrame(m_frame3d);
            m_frame3d->view()->followSizeNow();
        }
        if (m_frame2d)
            m_frame2d->hide();
        // The 3D listeners hear of it on the next tick, after the frame has been shown and placed.
        DeferredCallQueue::post([] { emitViewMode(true, false); });
    });
}

void Domivo::on2d3dClick()
{
    EventBoundary::run("2D+3D view", [&] {
        if (refuses3DView()) {
            showPlainMessage(this, QMessageBox::Critical, QStringLiteral("错误"),
                             QStringLiteral("您的3D显卡不支持本软件的渲染需求，暂时只能使用平面图设计。"));
            return;
        }
        setViewButtons(true, true, false);
        if (m_frame2d)
            m_frame2d->show();
        if (m_frame3d) {
            // A fresh window each time: one a window manager maximised and that was then
            // closed would come back maximised over this window's title strip.
            if (!m_window3d)
                m_window3d = makeDetachedWindow();
            Detached3DWindow* detached = m_window3d.data();
            detached->resize(workAreaSize());
            detached->hold(m_frame3d);
            m_frame3d->show();
            placeBeside(detached);
            // As a window, also after it was minimised.
            detached->showNormal();
            // A window manager frames the window only after it is shown, and tells its frame
            // later still: the window is placed again as its frame becomes known.
            detached->windowHandle()->installEventFilter(this);
            detached->installEventFilter(this);
            m_placeBesideFramed = true;
            placeAgainAsFramed();
            m_frame3d->view()->followSizeNow();
            moveProfileEditors(this, detached);
            if (auto* plan = static_cast<Q2DMainFrame*>(m_frame2d))
                plan->keepWindowsAbove(detached);
        }
        DeferredCallQueue::post([] { emitViewMode(true, true); });
    });
}

Detached3DWindow* Domivo::makeDetachedWindow()
{
    auto* detached = new Detached3DWindow(this);
    // The mode follows the window: closed through its window manager, it puts this window
    // back in the 2D mode, from which 2D+3D can be chosen again.
    connect(detached, &Detached3DWindow::closedFromOutside, this, &Domivo::on2dClick);
    connect(detached, &Detached3DWindow::minimised, this, &Domivo::onDetachedWindowMinimised);
    return detached;
}

void Domivo::closeDetachedWindow()
{
    if (auto* plan = static_cast<Q2DMainFrame*>(m_frame2d))
        plan->keepWindowsAbove(this);
    Detached3DWindow* detached = m_window3d.data();
    if (!detached)
        return;
    m_window3d.clear();
    moveProfileEditors(detached, this);
    if (m_frame3d && m_frame3d->parentWidget() == detached)
        m_frame3d->setParent(this, Qt::WindowFlags());
    detached->hide();
    // It may be closing itself right now.
    detached->deleteLater();
}

namespace {

QMargins frameOf(const QWidget* window)
{
    const QRect framed = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - framed.left(), inner.top() - framed.top(), framed.right() - inner.right(),
                    framed.bottom() - inner.bottom());
}

} // namespace

QRect Domivo::besideRect(const QWidget* window) const
{
    return besideWindowRect(frameGeometry(), window->size().grownBy(frameOf(window)), m_displays(), m_taskBarStrip(),
                            topStripHeight());
}

void Domivo::placeBeside(QWidget* window)
{
    // Size and place in one request, the frame around them; the window's own move and resize
    // events on the way are no news from the window manager.
    const QScopedValueRollback<bool> placing(m_placing, true);
    window->setGeometry(besideRect(window).marginsRemoved(frameOf(window)));
}

void Domivo::moveProfileEditors(QWidget* from, QWidget* to)
{
    // X keeps a window above the one it was made transient for when it was shown: a window
    // that stays the child of a window that goes would no longer be kept above anything, and
    // would go with that window.
    for (QBezierCurveEditor* editor : from->findChildren<QBezierCurveEditor*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool shown = editor->isVisible();
        const QRect place = editor->geometry();
        editor->setParent(to, editor->windowFlags());
        editor->setGeometry(place);
        if (shown)
            editor->show();
    }
}

void Domivo::onDetachedWindowMinimised()
{
    // Minimised with this window by its own minimise button: the window manager took the 3D
    // window along, and brings it back with this one, in the mode it had.
    if (m_buttonMinimise != ButtonMinimise::None)
        return;
    // Minimised alone, the 3D window goes as when it is closed. A window manager minimises the
    // window a transient window stands on with it, and this window has no frame of the window
    // manager's nor a panel entry to bring it back by: it comes back once both have heard.
    on2dClick();
    QPointer<Domivo> self(this);
    DeferredCallQueue::post([self] {
        if (!self || !self->isMinimized())
            return;
        self->setWindowState(self->windowState() & ~Qt::WindowMinimized);
        self->show();
        self->raise();
        self->activateWindow();
    });
}

int Domivo::topStripHeight() const
{
    const QWidget* panel = static_cast<Q2DMainFrame*>(m_frame2d)->toolPanel();
    return panel->mapTo(this, QPoint(0, panel->height())).y() + (geometry().top() - frameGeometry().top());
}

void Domivo::placeAgainAsFramed()
{
    Detached3DWindow* detached = m_window3d.data();
    if (!m_placeBesideFramed || m_placing || !detached || !detached->isVisible())
        return;
    const QRect framed = detached->frameGeometry();
    if (framed == detached->geometry())
        return;
    // A window manager places a window as it frames it, before it shows it, and moves it after
    // that only when asked; it tells the frame and the place it chose in any order, and the
    // program may hear of them after the window shows. Each place it reports with the frame
    // known is corrected, up to the first report of the window shown.
    if (detached->windowHandle()->isExposed())
        m_placeBesideFramed = false;
    if (framed != besideRect(detached))
        placeBeside(detached);
}

QSize Domivo::minimumWindowSize() const
{
    // The title strip's controls from the left, the title at its least width, then the window
    // buttons, which are laid out from the right edge: any narrower, they would stand over the
    // title and then over the view-mode buttons.
    const Ui::DomivoClass& f = *m_form;
    const int windowButtons = f.minimizeButton->width() + 1 + f.maxRestoreButton->width() + 1 + f.closeAppButton->width();
    const int width = f.menuBg->x() + f._lbTitle->x() + kTitleMinimumWidth + windowButtons;
    const int height = f.menuBg->height() + kWorkAreaMinimumHeight + f._statusWidget->height() + 2 * kMargin;
    return QSize(width, height);
}

void Domivo::fitMinimumSize()
{
    // A window larger than its display would be worse than cramped controls.
    QSize least = minimumWindowSize();
    const int strip = m_taskBarStrip();
    for (const DisplayArea& display : m_displays())
        least = least.boundedTo(QSize(display.width, display.height - strip));
    setMinimumSize(least);
}

QSize Domivo::workAreaSize() const
{
    return QSize(width() - 2 * kMargin,
                 height() - m_form->menuBg->height() - m_form->_statusWidget->height() - 2 * kMargin);
}

void Domivo::placeFrame(QWidget* frame)
{
    frame->resize(workAreaSize());
    frame->move(kMargin, kMargin + m_form->menuBg->height());
}

// Layout and painting ------------------------------------------------------------------------

void Domivo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    Ui::DomivoClass& f = *m_form;
    f.menuBg->resize(w, f.menuBg->height());
    f.closeAppButton->move(w - f.closeAppButton->width(), f.closeAppButton->y());
    f.maxRestoreButton->move(f.closeAppButton->x() - f.maxRestoreButton->width() - 1, f.maxRestoreButton->y());
    f.minimizeButton->move(f.maxRestoreButton->x() - f.minimizeButton->width() - 1, f.minimizeButton->y());
    f._lbTitle->resize(f.minimizeButton->x() - f._lbTitle->x(), f.menuBg->height());
    f._statusWidget->resize(w - 26, f._statusWidget->height());
    f._statusWidget->move(0, h - kMargin - f._statusWidget->height());
    if (m_frame2d)
        placeFrame(m_frame2d);
    if (m_frame3d && m_frame3d->parentWidget() == this && m_frame3d->isVisible())
        placeFrame(m_frame3d);
}

void Domivo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The style sheet's background, which a plain QWidget subclass does not draw by itself.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setPen(QPen(kTopLineColour, 0));
    painter.drawLine(0, 0, width(), 0);
}

// Modified mark, history, delete -------------------------------------------------------------

void Domivo::onCommandStackChanged()
{
    // The mark follows the history: undone back to the saved point, the design is the saved one.
    const ICommandManager* commands = ICommandManager::service();
    m_modified = !commands || !commands->isClean();
    updateTitle();
}

void Domivo::markUnmodified()
{
    if (ICommandManager* commands = ICommandManager::service())
        commands->markClean();
    m_modified = false;
}

void Domivo::updateTitle()
{
    QString title = m_path.isEmpty() ? QStringLiteral("未命名") : m_path;
    if (m_modified)
        title += QStringLiteral(" **");
    m_form->_lbTitle->setText(title);
}

void Domivo::onUndo()
{
    EventBoundary::run("undo", [&] {
        // The history may name entities a load or a teardown under way has half made or taken.
        if (isBusy()) {
            writeLog("undo refused: a design is being opened or emptied");
            return;
        }
        if (ICommandManager* commands = ICommandManager::service())
            commands->undo();
    });
}

void Domivo::onRedo()
{
    EventBoundary::run("redo", [&] {
        if (isBusy()) {
            writeLog("redo refused: a design is being opened or emptied");
            return;
        }
        if (ICommandManager* commands = ICommandManager::service())
            commands->redo();
    });
}

void Domivo::onDel()
{
    EventBoundary::run("delete", [&] {
        if (isBusy()) {
            writeLog("delete refused: a design is being opened or emptied");
            return;
        }
        // With the plan shown (2D and 2D+3D) Delete is the plan's, else the 3D view's.
        if (m_frame2d && m_frame2d->isVisible()) {
            if (IObjectEditor* editor = IObjectEditor::service())
                editor->deleteSelection();
        } else if (Object3DEditor* editor = Object3DEditor::instance()) {
            editor->deleteSelected();
        }
    });
}

// Keys of the 3D view -----------------------------------------------------------------------

void Domivo::on3DViewKey(View3DKeyEvent* event)
{
    const int key = event->virtualKey;
    if (key >= 16 && key <= 18)
        return;
    int combined = key;
    if (event->modifiers & View3DCtrl)
        combined |= Qt::CTRL;
    if (event->modifiers & View3DShift)
        combined |= Qt::SHIFT;
    if (event->modifiers & View3DAlt)
        combined |= Qt::ALT;
    triggerMenuShortcut(QKeySequence(combined), m_mainMenu);
}

void Domivo::triggerMenuShortcut(const QKeySequence& sequence, QWidget* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (!action->shortcut().isEmpty() && action->shortcut().matches(sequence) == QKeySequence::ExactMatch) {
            action->trigger();
            return;
        }
        if (action->menu())
            triggerMenuShortcut(sequence, action->menu());
    }
}

// Save prompt and closing ------------------------------------------------------------------

void Domivo::maybeSave(std::function<void()> proceed)
{
    if (!m_modified) {
        proceed();
        return;
    }
    switch (askPlain(nullptr, QMessageBox::NoIcon, QString(), textDocumentModified(),
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save,
                     textAskSaveDocument())) {
    case QMessageBox::Save:
        // A cancelled or failed save keeps the design: whatever asked does not go on.
        save(std::move(proceed));
        return;
    case QMessageBox::Discard:
        proceed();
        return;
    default:
        return;
    }
}

void Domivo::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        QWidget::closeEvent(event);
        return;
    }
    // The window closes for good only once the design has been taken down (endClose).
    event->ignore();
    if (m_closing)
        return;
    // Nothing may be lost: the work under way ends first, and the close comes after it; but
    // an open past its prompt holds nothing to lose, and is given up.
    if (isBusy() && !m_opening) {
        m_closeWanted = true;
        return;
    }
    if (m_opening)
        giveUpOpen();
    bool proceed = false;
    EventBoundary::run("close prompt", [&] {
        // An edit applied now belongs to the design whose save is asked for next.
        if (!profileEditsSettled())
            return;
        proceed = !m_modified || m_closeDiscards;
        if (proceed)
            return;
        // Let go at once, and the close goes on; or saved a slice at a time, and then it is
        // asked for again.
        QPointer<Domivo> self(this);
        const auto prompting = std::make_shared<bool>(true);
        maybeSave([self, prompting] {
            if (!self)
                return;
            self->m_closeDiscards = true;
            if (!*prompting)
                self->close();
        });
        *prompting = false;
        proceed = m_closeDiscards;
    });
    if (!proceed)
        return;
    m_closing = true;
    const QByteArray geometry = saveGeometry();
    writeFileBytes(m_maximised ? maximisedWindowRecord(geometry, m_normalRect) : geometry,
                   appFilePath("/appState/ui_geometry.dat"));
    // The windows go at once; the design is taken down behind them, a slice at a time.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    EventBoundary::run("closing", [&] {
        // Nothing may point into the frames once they go: the tools leave the handler slots
        // and the entities (with their plan items) end while the scene still stands.
        if (IViewService2D* view2d = IViewService2D::service())
            view2d->clearHandlers();
        if (IView3DService* view3d = IView3DService::instance())
            view3d->clearToolHandlers();
        holdInput();
        HomeDocument* document = HomeDocument::current();
        if (!document) {
            endClose();
            return;
        }
        // After the unit that ends the teardown: the frames go in a step of their own.
        QPointer<Domivo> self(this);
        document->startClear([self] {
            DeferredCallQueue::post([self] {
                if (self)
                    self->endClose();
            });
        });
    });
}

void Domivo::endClose()
{
    EventBoundary::run("closing", [&] { closing.emit(); });
    m_hold.reset();
    // The engine's render window ends before the 3D frame whose native window holds it: the
    // engine's window system fails fatally on a native window that is already gone.
    if (RenderEngine* engine = RenderEngine::existing())
        engine->destroyRenderWindow();
    delete m_frame3d;
    m_frame3d = nullptr;
    delete m_frame2d;
    m_frame2d = nullptr;
    m_closed = true;
    close();
}

bool Domivo::profileEditsSettled()
{
    // The profile editors are windows of this window or of the 3D window, its child.
    for (QBezierCurveEditor* editor : findChildren<QBezierCurveEditor*>()) {
        if (!editor->settleUnappliedEdits())
            return false;
    }
    return true;
}

void Domivo::onCloseButtonClick()
{
    close();
}

void Domivo::onMinimizeClick()
{
    m_buttonMinimise = ButtonMinimise::Asked;
    windowHandle()->installEventFilter(this);
    showMinimized();
}

void Domivo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        m_buttonMinimise = ButtonMinimise::None;
}

void Domivo::onLogout()
{
    EventBoundary::run("log out", [&] {
        // Cancelled while it waits, the log-out does not happen and the window stays.
        webGet(this, WebEndpoint::Logout + QStringLiteral("?usingId=") + encodeQueryValue(getUsingId()),
               [this](QByteArray, bool) { close(); });
    });
}

void Domivo::showDebugConsole()
{
    if (!m_debugConsole)
        m_debugConsole = std::make_unique<QDebugConsole>();
    m_debugConsole->show();
}

void Domivo::showWidgetSpy()
{
    if (!m_widgetSpy)
        m_widgetSpy = std::make_unique<QWidgetSpy>();
    // Rebuilt at each call: the window's widgets change while the spy is hidden.
    m_widgetSpy->setRootWidget(this);
    m_widgetSpy->show();
}

void Domivo::onAbout()
{
    EventBoundary::run("about", [&] {
        QAbout about;
        about.exec();
    });
}

// Own maximise -------------------------------------------------------------------------------

void Domivo::setDisplaySource(std::function<std::vector<DisplayArea>()> displays, std::function<int()> taskBarStrip)
{
    m_displays = std::move(displays);
    m_taskBarStrip = std::move(taskBarStrip);
    fitMinimumSize();
}

void Domivo::onMaxRestoreClick()
{
    EventBoundary::run("maximise", [&] {
        if (m_maximised) {
            setGeometry(m_normalRect);
            m_maximised = false;
            m_form->maxRestoreButton->setIcon(QIcon(QStringLiteral(":/icon/Resources/maxim_win.png")));
            return;
        }
        maximise();
    });
}

void Domivo::maximise()
{
    const std::vector<DisplayArea> displays = m_displays();
    const int strip = m_taskBarStrip();
    const int target = displayForWindow(displays, frameGeometry());
    if (target < 0)
        return;
    m_normalRect = geometry();
    m_maximised = true;
    setGeometry(maximisedRect(displays[size_t(target)], strip));
    m_form->maxRestoreButton->setIcon(QIcon(QStringLiteral(":/icon/Resources/normal_win.png")));
}

// Resize borders -----------------------------------------------------------------------------

void Domivo::watchForBorders(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            watchForBorders(w);
    }
}

bool Domivo::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager's frame shows in the geometry Qt reports once it has framed the
    // window; the native window hears of it first.
    const QEvent::Type type = event->type();
    if (m_window3d && m_placeBesideFramed && (watched == m_window3d || watched == m_window3d->windowHandle())
        && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose))
        EventBoundary::run("3D window framed", [&] { placeAgainAsFramed(); });
    // An expose of no region is the native window going from the screen; any other, its
    // being there.
    if (watched == windowHandle() && type == QEvent::Expose && m_buttonMinimise != ButtonMinimise::None) {
        if (static_cast<QExposeEvent*>(event)->region().isEmpty())
            m_buttonMinimise = ButtonMinimise::Gone;
        else if (m_buttonMinimise == ButtonMinimise::Gone)
            m_buttonMinimise = ButtonMinimise::None;
    }
    if (event->type() == QEvent::ChildAdded) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && !child->isWindow())
            watchForBorders(child);
    } else if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this) {
        if (handleBorderEvent(widget, event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Domivo::showBorderCursor(QWidget* widget, BorderHit hit)
{
    if (m_borderCursorWidget && (hit == kNoBorder || m_borderCursorWidget != widget)) {
        m_borderCursorWidget->unsetCursor();
        m_borderCursorWidget = nullptr;
    }
    // Widgets with a cursor of their own keep it.
    if (hit == kNoBorder || (widget->testAttribute(Qt::WA_SetCursor) && widget != m_borderCursorWidget))
        return;
    widget->setCursor(cursorOfBorder(hit));
    m_borderCursorWidget = widget;
}

bool Domivo::handleBorderEvent(QWidget* widget, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);

    if (m_resizeEdges) {
        if (type == QEvent::MouseMove) {
            setGeometry(resizedByEdges(m_resizeStartRect, m_resizeEdges, mouse->globalPos() - m_resizeStartCursor,
                                       minimumSize()));
        } else if (type == QEvent::MouseButtonRelease) {
            m_resizeEdges = Qt::Edges();
        }
        return true;
    }
    if (m_maximised)
        return false;

    const BorderHit hit = borderHitTest(frameGeometry(), mouse->globalPos(), kMargin);
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        showBorderCursor(widget, hit);
        return false;
    }
    if (type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton || hit == kNoBorder)
        return false;
    const Qt::Edges edges = edgesOfBorder(hit);
    QWindow* handle = windowHandle();
    if (handle && handle->startSystemResize(edges))
        return true;
    // No window manager to do it: the drag resizes the window here.
    m_resizeEdges = edges;
    m_resizeStartRect = geometry();
    m_resizeStartCursor = mouse->globalPos();
    return true;
}

// File commands ------------------------------------------------------------------------------

void Domivo::holdInput()
{
    if (!m_hold)
        m_hold = std::make_unique<InputHold>();
}

void Domivo::endWork()
{
    m_hold.reset();
    if (!m_closeWanted)
        return;
    m_closeWanted = false;
    // After the step that ended the work.
    QPointer<Domivo> self(this);
    DeferredCallQueue::post([self] {
        if (self)
            self->close();
    });
}

void Domivo::onNewFile()
{
    EventBoundary::run("new design", [&] {
        if (isBusy() && !m_opening) {
            writeLog("new design refused: a design is being read or emptied");
            return;
        }
        if (m_opening)
            giveUpOpen();
        QPointer<Domivo> self(this);
        maybeSave([self] {
            if (self)
                self->emptyDesign({});
        });
    });
}

void Domivo::emptyDesign(std::function<void()> then)
{
    if (IViewService2D* view2d = IViewService2D::service())
        view2d->clearHandlers();
    if (IView3DService* view3d = IView3DService::instance())
        view3d->clearToolHandlers();
    HomeDocument* document = HomeDocument::current();
    holdInput();
    QPointer<Domivo> self(this);
    const unsigned work = ++m_work;
    const auto emptied = [self, document, then, work] {
        if (!self || self->m_work != work)
            return;
        if (document)
            document->createDefaults();
        documentReset.emit();
        if (ISymbolManager* symbols = ISymbolManager::service())
            symbols->loadEmbedSymbols(nullptr);
        self->markUnmodified();
        self->m_path.clear();
        self->updateTitle();
        if (then)
            then();
        else
            self->endWork();
    };
    if (document)
        document->startClear(emptied);
    else
        emptied();
}

void Domivo::onOpen()
{
    EventBoundary::run("open design", [&] {
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(QString::fromUtf8(kFileFilter));
        FileDialogDirKeeper keeper(&dialog, kDialogKey);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            doOpen(dialog.selectedFiles().first());
    });
}

void Domivo::doOpen(QString path)
{
    EventBoundary::run("open design", [&] {
        if (isBusy() && !m_opening) {
            writeLog("open of %s refused: a design is being read or emptied", path.toLocal8Bit().constData());
            return;
        }
        // The recent list keeps paths lower-cased, which names no file where case matters.
        const QString found = findPathIgnoringCase(path);
        if (found.isEmpty()) {
            showPlainMessage(this, QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("文件不存在"));
            return;
        }
        if (!m_opening) {
            readDesign(found, false);
            return;
        }
        // What the open given up made goes first; the file is read into a new design.
        giveUpOpen();
        QPointer<Domivo> self(this);
        emptyDesign([self, found] {
            if (self)
                self->readDesign(found, true);
        });
    });
}

void Domivo::readDesign(const QString& path, bool prompted)
{
    holdInput();
    QPointer<Domivo> self(this);
    m_read = std::make_unique<DesignFileRead>(path, [self, path, prompted](std::unique_ptr<DesignFile> design) {
        if (!self)
            return;
        self->m_read.reset();
        self->m_hold.reset();
        self->onDesignRead(path, std::move(design), prompted);
    });
}

void Domivo::onDesignRead(const QString& path, std::unique_ptr<DesignFile> design, bool prompted)
{
    // A close asked for while the file was read: the file is not opened.
    if (m_closeWanted) {
        endWork();
        return;
    }
    // Read before the save prompt and before New: a file that is no design leaves the open
    // design, its history and its path as they are.
    if (!design || !design->isReadable()) {
        // No file at all: memory ran out before even a refusal could be made.
        showOpenFailure(this, design ? design->refusal() : DesignFile::Refusal::OutOfMemory);
        return;
    }
    // Shared only to ride in the callables.
    auto file = std::make_shared<std::unique_ptr<DesignFile>>(std::move(design));
    if (!prompted) {
        // The prompt may save the open design over the very file being opened: it is read again.
        const bool reopening = !m_path.isEmpty() && QFileInfo(m_path) == QFileInfo(path);
        QPointer<Domivo> self(this);
        maybeSave([self, path, file, reopening] {
            if (!self)
                return;
            if (reopening)
                self->readDesign(path, true);
            else
                self->loadDesign(path, file);
        });
        return;
    }
    loadDesign(path, file);
}

void Domivo::loadDesign(const QString& path, std::shared_ptr<std::unique_ptr<DesignFile>> file)
{
    QPointer<Domivo> self(this);
    m_opening = true;
    emptyDesign([self, path, file] {
        if (!self)
            return;
        if (IViewService2D* view2d = IViewService2D::service())
            view2d->clearHandlers();
        HomeDocument* document = HomeDocument::current();
        const unsigned work = self->m_work;
        const bool started = document && document->startLoad(std::move(*file), [self, path, work](bool read) {
            if (self && self->m_work == work)
                self->onDesignLoaded(path, read);
        });
        if (!started)
            self->onDesignLoaded(path, false);
    });
}

void Domivo::giveUpOpen()
{
    m_opening = false;
    ++m_work;
    // The design before it went at its prompt, and the design it made holds no edit.
    markUnmodified();
}

void Domivo::onDesignLoaded(const QString& path, bool read)
{
    m_opening = false;
    endWork();
    if (!read) {
        showOpenFailure(this, DesignFile::Refusal::Unreadable);
        return;
    }
    documentReset.emit();
    m_path = path;
    markUnmodified();
    updateTitle();
    RecentFile::instance()->add(path);
    RecentFile::instance()->fillMenu(m_mainMenu);
}

void Domivo::saveTo(const QString& file, std::function<void()> saved)
{
    HomeDocument* document = HomeDocument::current();
    // The design may not change while it is written, nor another file command start.
    holdInput();
    QPointer<Domivo> self(this);
    const auto told = [self, saved](const DesignSave::Outcome& outcome) {
        if (!self)
            return;
        self->endWork();
        if (outcome.written) {
            if (saved)
                saved();
            return;
        }
        showPlainMessage(self, QMessageBox::Critical, QStringLiteral("错误"),
                         outcome.refused != DesignLimit::None ? textSaveRefused(outcome.refused)
                         : outcome.outOfMemory
                             ? QStringLiteral("保存文件失败：内存不足。原来的文件没有改动")
                             : QStringLiteral("保存文件失败，请检查文件夹是否可写、文件是否被其它程序占用"));
    };
    if (!document || !document->startSave(file, told))
        told({});
}

// Half a design is never written.
bool Domivo::saveRefusedWhileBusy() const
{
    if (isBusy())
        writeLog("save refused: a design is being opened, emptied or saved");
    return isBusy();
}

void Domivo::onSave()
{
    EventBoundary::run("save design", [&] { save({}); });
}

void Domivo::save(std::function<void()> then)
{
    if (saveRefusedWhileBusy())
        return;
    if (m_path.isEmpty()) {
        saveAs(std::move(then));
        return;
    }
    QPointer<Domivo> self(this);
    saveTo(m_path, [self, then] {
        if (!self)
            return;
        self->markUnmodified();
        self->updateTitle();
        if (then)
            then();
    });
}

void Domivo::onSaveAs()
{
    EventBoundary::run("save design as", [&] { saveAs({}); });
}

void Domivo::saveAs(std::function<void()> then)
{
    if (saveRefusedWhileBusy())
        return;
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("homx"));
    FileDialogDirKeeper keeper(&dialog, kDialogKey);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    QPointer<Domivo> self(this);
    saveTo(file, [self, file, then] {
        if (!self)
            return;
        self->m_path = file;
        self->markUnmodified();
        RecentFile::instance()->add(file);
        RecentFile::instance()->fillMenu(self->m_mainMenu);
        self->updateTitle();
        if (then)
            then();
    });
}

void Domivo::onViewFileDropped(const QString& path)
{
    doOpen(path);
}
