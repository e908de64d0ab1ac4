/*
 * Wires three buttons: one opens a new profile editor per click, the other two each toggle a
 * drawing tool of their own. Both tools are made once in the constructor and uninstalled in the
 * destructor, before the form goes.
 */
#include "ui/mouldings/QDecorateLineEditWidget.h"

#include "ui_QDecorateLineEditWidget.h"

#include "document/mouldings/HomeDecorateLine.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"
#include "ui/mouldings/QBezierCurveEditor.h"

namespace {

std::unique_ptr<DecorateLineCreateHandler> makeTool(DecorateLineCreateHandler::Kind kind, QAbstractButton* button)
{
    auto tool = std::make_unique<DecorateLineCreateHandler>();
    tool->configure(kind);
    tool->button = button;
    return tool;
}

} // namespace

QDecorateLineEditWidget::QDecorateLineEditWidget(QWidget* parent)
    : QWidget(parent), m_form(new Ui::QDecorateLineEditWidget)
{
    m_form->setupUi(this);
    connect(m_form->_btnCurveEdit, &QAbstractButton::clicked, this, &QDecorateLineEditWidget::onCurveEditClick);
    connect(m_form->_btnFooterLine, &QAbstractButton::clicked, this, &QDecorateLineEditWidget::onFooterLineClick);
    connect(m_form->_btnDecorateLine, &QAbstractButton::clicked, this, &QDecorateLineEditWidget::onDecorateLineClick);
    // Only after setupUi, which creates the buttons handed over here.
    m_skirting = makeTool(DecorateLineCreateHandler::Kind::Skirting, m_form->_btnFooterLine);
    m_cornice = makeTool(DecorateLineCreateHandler::Kind::Cornice, m_form->_btnDecorateLine);
}

QDecorateLineEditWidget::~QDecorateLineEditWidget()
{
    // While the buttons still exist: leaving unchecks them and drops the preview mouldings.
    for (DecorateLineCreateHandler* tool : {m_skirting.get(), m_cornice.get()})
        tool->uninstall();
}

void QDecorateLineEditWidget::onCurveEditClick()
{
    auto editor = std::make_unique<QBezierCurveEditor>();
    editor->show();
    // Kept for the life of the widget, as the editor would otherwise be destroyed at the end of
    // this function. A further click adds another and leaves the earlier ones alone.
    m_editors.push_back(std::move(editor));
}

void QDecorateLineEditWidget::onFooterLineClick()
{
    m_skirting->onButtonToggled();
}

void QDecorateLineEditWidget::onDecorateLineClick()
{
    m_cornice->onButtonToggled();
}
