#include "widgets/QOperationPanel.h"

#include <QResizeEvent>
#include <QShowEvent>

QOperationPanel::QOperationPanel(QWidget* parent) : QWidget(parent)
{
    // The style sheet gives the panels a ground of their own (data/style.css): without one
    // they show whatever the window paints behind them, the main window's dark frame.
    setAttribute(Qt::WA_StyledBackground, true);
}

void QOperationPanel::setPanel(QWidget* panel)
{
    if (m_panel && m_panel->parentWidget() == this)
        m_panel->hide();
    if (panel) {
        panel->resize(size());
        panel->setParent(this);
        panel->show();
        panel->move(0, 0);
    }
    m_panel = panel;
}

void QOperationPanel::resizeEvent(QResizeEvent* event)
{
    if (m_panel)
        m_panel->resize(event->size());
    QWidget::resizeEvent(event);
}

void QOperationPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window brought back by the window system shows what it showed before.
    if (!event->spontaneous() && m_panel && m_panel->parentWidget() != this)
        setPanel(m_panel);
}
