#pragma once

#include "foundation/SignalSaferGroup.h"
#include "ui/q3dopwidget.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class Q3DView;
class QLabel;
class QOperationPanel;
class QSplitter;
class QToolButton;

// The 3D work area: the 3D toolbar along the top, below it the 3D view beside the 3D side
// panel, and a button at the right end of the toolbar strip that hides and shows the panel.
// It starts the engine in the view's native window 500 ms after the view is first shown (once
// per run, whatever the outcome) and lets the engine render only while the view is shown.
// The main window shows it in its 3D mode and, in a window of its own, in its 2D+3D mode.
class Q3DOperateFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int StartDelayMs = 500;
    // Width the side panel is asked for on every resize, and the least it takes: a property
    // row of three numbers beside a six-character title fits with the pane's scroll bar.
    static constexpr int PanelWidth = 310;

    explicit Q3DOperateFrame(QWidget* parent = nullptr);
    ~Q3DOperateFrame() override;

    // What opens the render window; true when the engine can render. By default the engine
    // starts in the view's inner native window.
    using EngineStart = std::function<bool()>;
    void setEngineStart(EngineStart start) { m_engineStart = std::move(start); }

    // Follows the plan's view-mode signal; show2d does not matter here.
    void onViewModeChanged(bool show3d, bool show2d);

    q3dopwidget* toolbar() const { return m_opToolbar; }
    QSplitter* splitter() const { return m_splitter; }
    Q3DView* view() const { return m_3dView; }
    QOperationPanel* operationPanel() const { return m_opPanel; }
    QLabel* initialisingLabel() const { return m_lbIniting; }
    QToolButton* showHidePanelButton() const { return m_btnShowHidePanel; }
    const QTimer& startTimer() const { return m_startTimer; }
    bool isStartRequested() const { return m_startRequested; }

public Q_SLOTS:
    void timerExe();
    void onShowHidePanelClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The frame only hides: the main window shows it again.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();

    q3dopwidget* m_opToolbar = nullptr;
    QSplitter* m_splitter = nullptr;
    Q3DView* m_3dView = nullptr;
    QOperationPanel* m_opPanel = nullptr;
    QLabel* m_lbIniting = nullptr;
    QToolButton* m_btnShowHidePanel = nullptr;
    QTimer m_startTimer;
    bool m_startRequested = false;
    EngineStart m_engineStart;
    SignalSaferGroup m_connections;
};
