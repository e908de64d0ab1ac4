#pragma once

#include <QWidget>
#include <memory>

class LightDirection;
class Rotate3DViewHandler;

namespace Ui {
class QEnvEditWidget;
}

// The side panel of the design's lighting: the environment's property editor, and the tool
// that turns the sun with the ring gizmo around an arrow kept 5 m in front of the camera.
class QEnvEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QEnvEditWidget(QWidget* parent = nullptr);
    // Takes the direction tool out of its slot first: the view service would otherwise call
    // a freed handler, and the camera would move a freed arrow.
    ~QEnvEditWidget() override;

    // Puts the current design's environment editor into the panel, bound afresh.
    void showEnvProperties();
    // Places the arrow in front of the camera and the rings on it.
    void placeDirectionGizmo();

    Ui::QEnvEditWidget* form() const { return m_form.get(); }
    Rotate3DViewHandler* directionHandler() const { return m_handler.get(); }
    LightDirection* directionProxy() const { return m_direction.get(); }

public Q_SLOTS:
    void onRotateDirClick();

Q_SIGNALS:
    // The direction tool left its slot, whatever took it out: its own button, Escape, another
    // tool or mode.
    void directionToolEnded();

private:
    // Runs whenever the tool leaves its slot, whatever took it out.
    void shutDownTool();

    std::unique_ptr<Ui::QEnvEditWidget> m_form;
    std::unique_ptr<LightDirection> m_direction;
    std::unique_ptr<Rotate3DViewHandler> m_handler;
};
