#pragma once

#include <QWidget>
#include <memory>
#include <vector>

namespace Ui {
class QDecorateLineEditWidget;
}
class DecorateLineCreateHandler;
class QBezierCurveEditor;

// The profile chooser: opens empty profile editors and arms the skirting board and cornice
// tools of the 3D view. It owns both tools and every editor it opened; going, it takes its
// tools out of the 3D view first, so no slot keeps a tool that no longer exists.
class QDecorateLineEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QDecorateLineEditWidget(QWidget* parent = nullptr);
    ~QDecorateLineEditWidget() override;

    Ui::QDecorateLineEditWidget* form() const { return m_form.get(); }
    DecorateLineCreateHandler* skirtingTool() const { return m_skirting.get(); }
    DecorateLineCreateHandler* corniceTool() const { return m_cornice.get(); }
    const std::vector<std::unique_ptr<QBezierCurveEditor>>& editors() const { return m_editors; }

public Q_SLOTS:
    void onCurveEditClick();
    void onFooterLineClick();
    void onDecorateLineClick();

private:
    std::unique_ptr<Ui::QDecorateLineEditWidget> m_form;
    std::unique_ptr<DecorateLineCreateHandler> m_skirting;
    std::unique_ptr<DecorateLineCreateHandler> m_cornice;
    std::vector<std::unique_ptr<QBezierCurveEditor>> m_editors;
};
