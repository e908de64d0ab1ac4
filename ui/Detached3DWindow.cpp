#include "ui/Detached3DWindow.h"

#include "foundation/EventBoundary.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QResizeEvent>
#include <QWindow>

Detached3DWindow::Detached3DWindow(QWidget* mainWindow)
    // No minimise button: a window manager minimises a transient window with the window it
    // stands on, which then goes from the screen too.
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Detached3DWindow"));
    setWindowTitle(QStringLiteral("3D视图"));
}

void Detached3DWindow::hold(QWidget* content)
{
    m_content = content;
    content->setParent(this, Qt::WindowFlags());
    content->setGeometry(rect());
}

void Detached3DWindow::resizeEvent(QResizeEvent* event)
{
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void Detached3DWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    const bool shown = isVisible();
    hide();
    if (shown)
        EventBoundary::run("3D window closed", [&] { Q_EMIT closedFromOutside(); });
}

void Detached3DWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        tellMinimised();
}

void Detached3DWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    windowHandle()->installEventFilter(this);
}

bool Detached3DWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt reads a window's state as it stands when it gets to it: a program busy while its
    // window manager brought the window back and minimised it again sees no change of state,
    // only the native window shown and gone again (an expose of no region) while it is meant
    // to show.
    if (watched == windowHandle() && event->type() == QEvent::Expose && isVisible() && isMinimized()
        && static_cast<QExposeEvent*>(event)->region().isEmpty())
        tellMinimised();
    return QWidget::eventFilter(watched, event);
}

void Detached3DWindow::tellMinimised()
{
    EventBoundary::run("3D window minimised", [&] { Q_EMIT minimised(); });
}
