#include "widgets/QDragLineEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QDragLineEdit::QDragLineEdit(QWidget* parent) : QLineEdit(parent) {}

bool QDragLineEdit::acceptsDrag(const QMimeData* data)
{
    return data->hasFormat(QStringLiteral("text/uri-list")) && data->urls().size() == 1;
}

QString QDragLineEdit::droppedLocalPath(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    // Cutting the "file:///" text would leave a relative path on Linux and keep
    // percent-escapes; the URL knows its own local path.
    return urls.first().toLocalFile();
}

void QDragLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QDragLineEdit::dropEvent(QDropEvent* event)
{
    const QString path = droppedLocalPath(event->mimeData());
    if (path.isEmpty())
        return;
    if (dropHandler)
        dropHandler(path);
    else
        setText(path);
    event->acceptProposedAction();
}
