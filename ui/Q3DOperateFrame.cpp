/*
 * Builds the 3D work area in code and ties it to the view-mode signal. The first switch to 3D
 * starts a single-shot timer; when it fires, timerExe() runs the stored engine start, takes the
 * label away and reports a failure. Most positions set in buildForm() are provisional, since
 * resizeEvent() lays the parts out again from the frame's size and the toolbar's height.
 */
#include "ui/Q3DOperateFrame.h"

#include "plan2d/IViewService2D.h"
#include "render/engine/RenderEngine.h"
#include "render/window/Q3DView.h"
#include "widgets/IEditorApp.h"
#include "widgets/PlainText.h"
#include "widgets/QOperationPanel.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolButton>

namespace {
const char* const PanelShownIcon = ":/icon/Resources/scroll_button_right.png";
const char* const PanelHiddenIcon = ":/icon/Resources/scroll_button_left.png";
} // namespace

Q3DOperateFrame::Q3DOperateFrame(QWidget* parent)
    : QWidget(parent)
{
    // Comes first, as the lines below use the widgets it makes.
    buildForm();

    m_startTimer.setSingleShot(true);
    // A coarse timer may fire up to a twentieth early.
    m_startTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_startTimer, SIGNAL(timeout()), this, SLOT(timerExe()));
    m_startTimer.setInterval(StartDelayMs);

    // Without the plan's view service no signal arrives, and the engine starts only if
    // onViewModeChanged() is called directly.
    if (IViewService2D* view2d = IViewService2D::service())
        m_connections.connect(view2d->viewModeChanged, this, &Q3DOperateFrame::onViewModeChanged, nullptr, 0.0f);

    // Index 1 is the side panel, added after the view. Dragging the handle cannot shrink it to
    // nothing; the button is there to hide it.
    m_splitter->setCollapsible(1, false);
    m_splitter->setSizes({500, 300});

    if (IEditorApp* editorApp = IEditorApp::service())
        editorApp->set3DOperationPanel(m_opPanel);

    connect(m_btnShowHidePanel, SIGNAL(clicked()), this, SLOT(onShowHidePanelClick()));

    // Stored rather than called, so setEngineStart() can replace it until the timer fires.
    m_engineStart = [this] { return m_3dView->startEngine(); };
}

Q3DOperateFrame::~Q3DOperateFrame() = default;

void Q3DOperateFrame::buildForm()
{
    setObjectName(QStringLiteral("Q3DOperateFrame"));
    resize(977, 510);

    m_opToolbar = new q3dopwidget(this);
    m_opToolbar->setObjectName(QStringLiteral("_opToolbar"));
    m_opToolbar->setGeometry(0, 0, 921, 79);

    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setGeometry(140, 130, 731, 311);
    m_splitter->setOrientation(Qt::Horizontal);
    m_3dView = new Q3DView(m_splitter);
    m_3dView->setObjectName(QStringLiteral("_3dView"));
    m_splitter->addWidget(m_3dView);
    m_opPanel = new QOperationPanel(m_splitter);
    m_opPanel->setObjectName(QStringLiteral("_opPanel"));
    m_opPanel->setMinimumSize(PanelWidth, 0);
    m_opPanel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_splitter->addWidget(m_opPanel);

    m_lbIniting = new QLabel(this);
    m_lbIniting->setObjectName(QStringLiteral("_lbIniting"));
    m_lbIniting->setGeometry(150, 90, 171, 41);
    m_lbIniting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbIniting->setMargin(10);
    // It becomes a native window over the view's, which shows nothing yet: it paints its own
    // background rather than whatever the window held there before.
    m_lbIniting->setAutoFillBackground(true);

    // Made after the toolbar because a later sibling lies on top, and the button overlaps the
    // toolbar's strip. Its lower edge, 48 + 31 = 79, meets the toolbar's height of 79.
    m_btnShowHidePanel = new QToolButton(this);
    m_btnShowHidePanel->setObjectName(QStringLiteral("_btnShowHidePanel"));
    m_btnShowHidePanel->setGeometry(390, 48, 50, 31);
    m_btnShowHidePanel->setIcon(QIcon(QString::fromLatin1(PanelShownIcon)));
    m_btnShowHidePanel->setIconSize(QSize(5, 8));
    m_btnShowHidePanel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    setWindowTitle(QStringLiteral("3D视图"));
    m_lbIniting->setText(QStringLiteral("正在初始化3D渲染引擎..."));
    m_btnShowHidePanel->setText(QStringLiteral("隐藏"));
    // This joins only slots named in the on_object_signal pattern. onShowHidePanelClick() is not
    // one, hence its own connect in the constructor.
    QMetaObject::connectSlotsByName(this);
}

void Q3DOperateFrame::onViewModeChanged(bool show3d, bool)
{
    // Once asked for, the start is never asked for again, whatever came of it; hiding the
    // view before the timer fires does not stop it.
    if (show3d && !m_startRequested) {
        m_startTimer.start();
        m_startRequested = true;
    }
    // Outside the condition, so it follows each mode change. On the first switch to 3D it runs
    // about 500 ms before the engine is started.
    RenderEngine::instance()->setEnabled(show3d);
}

void Q3DOperateFrame::timerExe()
{
    // An empty start function counts as a failed start.
    const bool started = m_engineStart && m_engineStart();
    // Hidden whatever the outcome and before the message, so it does not go on announcing a start
    // that is over.
    m_lbIniting->hide();
    if (!started) {
        showPlainMessage(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                         QStringLiteral("您的显卡配置过低，无法支持3D实时渲染，推荐使用支持 DX11 的主流独立显卡来运行该软件。"));
    }
}

void Q3DOperateFrame::onShowHidePanelClick()
{
    // Asked of the panel itself: the frame may be hidden while the panel is not.
    if (!m_opPanel->isHidden()) {
        m_opPanel->hide();
        m_btnShowHidePanel->setIcon(QIcon(QString::fromLatin1(PanelHiddenIcon)));
        // The button names what the next click will do, not the panel's present state.
        m_btnShowHidePanel->setText(QStringLiteral("显示"));
    } else {
        m_opPanel->show();
        m_btnShowHidePanel->setIcon(QIcon(QString::fromLatin1(PanelShownIcon)));
        m_btnShowHidePanel->setText(QStringLiteral("隐藏"));
    }
}

void Q3DOperateFrame::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    const int t = m_opToolbar->height();
    m_splitter->resize(w, h - t);
    m_splitter->move(0, t);
    m_lbIniting->move(3, t + 3);
    // Follows the resize above because the splitter fits the sizes to the width it has at that
    // moment. With w = 1000 the view is asked for 690 and the panel for 310, so a width the user
    // dragged lasts until the next resize.
    m_splitter->setSizes({w - PanelWidth, PanelWidth});
    m_opToolbar->resize(w, t);
    // Only x follows the frame's width; y stays as buildForm() set it.
    m_btnShowHidePanel->move(w - m_btnShowHidePanel->width(), m_btnShowHidePanel->y());
    QWidget::resizeEvent(event);
}

void Q3DOperateFrame::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open, so hide() is what takes it off the screen.
    event->ignore();
    hide();
}
