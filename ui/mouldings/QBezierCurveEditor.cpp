#include "ui/mouldings/QBezierCurveEditor.h"

#include "ui_QBezierCurveEditor.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierDataCommand.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/Files.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"
#include "ui/mouldings/ProfileFile.h"
#include "ui/mouldings/QBezierEditView.h"

#include <vector>

namespace {

// The editor's own profile file, read by Load and written by Save.
constexpr const char* kEditorProfileFile = "/data/bezier_data.xml";

} // namespace

QBezierCurveEditor::QBezierCurveEditor(QWidget* parent) : QWidget(parent), m_form(new Ui::QBezierCurveEditor)
{
    m_form->setupUi(this);
    connect(m_form->_btnSave, &QAbstractButton::clicked, this, &QBezierCurveEditor::onSaveClick);
    connect(m_form->_btnLoad, &QAbstractButton::clicked, this, &QBezierCurveEditor::onLoadClick);
    connect(m_form->_btnGeneratePoly, &QAbstractButton::clicked, this, &QBezierCurveEditor::onGeneratePolyClick);
    connect(m_form->_btnApply, &QAbstractButton::clicked, this, &QBezierCurveEditor::onApplyClick);
    connect(m_form->_btnCancel, &QAbstractButton::clicked, this, &QBezierCurveEditor::onCancelClick);
    m_form->_btnLoad->hide();
    m_form->_btnSave->hide();
    m_form->_btnGeneratePoly->hide();
}

QBezierCurveEditor::~QBezierCurveEditor() = default;

BezierCurveLine2d* QBezierCurveEditor::target() const
{
    return m_target.get();
}

QBezierEditView* QBezierCurveEditor::view() const
{
    return m_form->_view;
}

void QBezierCurveEditor::setCurve(BezierCurveLine2d* target, HomeEntityBase* owner)
{
    m_target = target;
    m_owner = owner;
    m_ownerConnections.clear();
    if (owner) {
        m_ownerConnections.connect(owner->aliveChanged, this, &QBezierCurveEditor::onOwnerAlive, owner);
        m_ownerConnections.connect(owner->destroyed, this, &QBezierCurveEditor::onOwnerDestroyed, owner);
    }
    auto* working = new BezierCurveLine2d;
    if (target)
        working->setPoints(target->copyPoints());
    m_form->_view->setCurve(working);
}

void QBezierCurveEditor::onSaveClick()
{
    if (BezierCurveLine2d* working = m_form->_view->curve())
        writeProfileFile(*working, appFilePath(kEditorProfileFile));
}

void QBezierCurveEditor::onLoadClick()
{
    if (BezierCurveLine2d* loaded = readProfileFile(appFilePath(kEditorProfileFile)))
        m_form->_view->setCurve(loaded);
}

void QBezierCurveEditor::onGeneratePolyClick()
{
    m_form->_view->generatePolygon();
}

void QBezierCurveEditor::onOwnerAlive(bool alive)
{
    if (!alive)
        dropTarget();
}

void QBezierCurveEditor::onOwnerDestroyed(DestroySender*)
{
    dropTarget();
}

void QBezierCurveEditor::dropTarget()
{
    m_ownerConnections.clear();
    m_target = nullptr;
    m_owner = nullptr;
    close();
}

void QBezierCurveEditor::onApplyClick()
{
    EventBoundary::run("profile apply", [this] {
        BezierCurveLine2d* target = m_target.get();
        // A shape the design no longer shows would change unseen, as an undo step of nothing.
        if (!target || (m_owner && !m_owner->isAlive())) {
            writeLog("profile editor: no live curve to apply to");
            return;
        }
        ICommandManager* commands = ICommandManager::service();
        if (!commands) {
            writeLog("profile editor: no undo history, nothing applied");
            return;
        }
        BezierCurveLine2d* working = m_form->_view->curve();
        std::vector<BezierCurvePoint2d*> points =
            working ? working->copyPoints() : std::vector<BezierCurvePoint2d*>();
        // The command takes the target's current points; the target then gets the copies.
        commands->push(new BezierDataCommand(target, false));
        target->setPoints(points);
    });
}

void QBezierCurveEditor::onCancelClick()
{
    EventBoundary::run("profile cancel", [this] { close(); });
}
