#pragma once

#include <QPointer>
#include <QWidget>

// The side container of a work area: it shows exactly one panel at a time, filling its
// whole area. Panels handed over are only hidden when the next one comes, never deleted. A
// panel both work areas show (the layer manager) lives in the container that showed it last;
// the other one takes it back when its work area is shown again, rather than stay empty.
class QOperationPanel : public QWidget {
    Q_OBJECT
public:
    explicit QOperationPanel(QWidget* parent = nullptr);

    // Hides the current panel when it is still ours (a panel since moved into the other work
    // area's container is left alone), then takes the new one (may be null) at full size.
    void setPanel(QWidget* panel);
    QWidget* panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A panel deleted elsewhere must not be touched on the next change.
    QPointer<QWidget> m_panel;
};
