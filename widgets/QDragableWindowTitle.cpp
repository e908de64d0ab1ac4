#include "widgets/QDragableWindowTitle.h"

#include <QMouseEvent>

QDragableWindowTitle::QDragableWindowTitle(QWidget* parent) : QLabel(parent)
{
    // A title shows a design's path, which may look like markup.
    setTextFormat(Qt::PlainText);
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
