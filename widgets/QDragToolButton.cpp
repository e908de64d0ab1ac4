#include "widgets/QDragToolButton.h"

#include "foundation/EventBoundary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QDragToolButton::QDragToolButton(QWidget* parent) : QToolButton(parent)
{
    setAcceptDrops(true);
}

void QDragToolButton::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(QStringLiteral("text/uri-list")) && data->urls().size() == 1)
        event->acceptProposedAction();
    else
        event->ignore();
}

void QDragToolButton::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    if (dropHandler)
        EventBoundary::run("file drop", [&] { dropHandler(urls.first().toLocalFile()); });
}
