#pragma once

#include <QWidget>

class Home2DView;
class QOperationPanel;
class QPropertiesPanel;
class QSplitter;
class QWallOpWidget;

// The 2D work area: the tool strip across the top, below it the side container and the plan
// view side by side. It also makes the floating property panel and the symbol browser, the
// first panel the user sees beside the plan.
class Q2DMainFrame : public QWidget {
public:
    explicit Q2DMainFrame(QWidget* parent = nullptr);
    ~Q2DMainFrame() override;

    Home2DView* view() const { return m_view; }
    QSplitter* splitter() const { return m_splitter; }
    QOperationPanel* operationContainer() const { return m_opContainer; }
    QWallOpWidget* toolPanel() const { return m_toolPanel; }
    QPropertiesPanel* propertiesPanel() const { return m_properties; }

    // Makes the property panel and the help windows that stand on the window, kept above it:
    // the main window, or the 3D window beside the plan, which would otherwise cover them as
    // it comes and at the first click on the 3D view.
    void keepWindowsAbove(QWidget* window);

protected:
    // The strip keeps its height and the splitter its top edge; both follow the width.
    void resizeEvent(QResizeEvent* event) override;
    // The property panel is a window of its own: it goes and comes back with the plan, so it
    // never stays over the 3D view.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSplitter* m_splitter;
    QOperationPanel* m_opContainer;
    Home2DView* m_view;
    QWallOpWidget* m_toolPanel;
    QPropertiesPanel* m_properties;
    bool m_propertiesHiddenWithPlan = false;
};
