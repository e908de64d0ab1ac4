#include "widgets/QDragableWindowTitle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

QDragableWindowTitle::QDragableWindowTitle(QWidget* parent) : QLabel(parent)
{
    // A title shows a design's path, which may look like markup.
    setTextFormat(Qt::PlainText);
}

QString QDragableWindowTitle::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

void QDragableWindowTitle::paintEvent(QPaintEvent*)
{
    // As QLabel draws plain text, with the text cut at its start.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void QDragableWindowTitle::mousePressEvent(QMouseEvent* event)
{
    if (!m_targetWindow)
        return;
    m_pressCursor = event->globalPos();
    m_pressWindowPos = m_targetWindow->pos();
    m_dragging = true;
    Q_EMIT dragStarted();
}

void QDragableWindowTitle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        m_targetWindow->move(m_pressWindowPos + event->globalPos() - m_pressCursor);
}

void QDragableWindowTitle::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    Q_EMIT dragFinished();
}
