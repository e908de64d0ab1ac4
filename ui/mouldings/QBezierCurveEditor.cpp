/*
 * Edits a copy of a curve and writes it back on request. setCurve puts copied points in the view,
 * the view changes them, and onApplyClick copies them again into the target after pushing an undo
 * command. The target and its owner are held by weak references, so each use looks the target up
 * again and checks it for null. Signals from the owner lead to dropTarget, after which Apply has
 * nothing to write to.
 */
#include "ui/mouldings/QBezierCurveEditor.h"

#include "ui_QBezierCurveEditor.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierDataCommand.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/Files.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"
#include "ui/WindowOver.h"
#include "ui/mouldings/ProfileFile.h"
#include "ui/mouldings/QBezierEditView.h"
#include "widgets/PlainText.h"

#include <algorithm>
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
    // These three buttons are connected but hidden, so their slots run only when called by other
    // means.
    m_form->_btnLoad->hide();
    m_form->_btnSave->hide();
    m_form->_btnGeneratePoly->hide();
}

// Defined here, where Ui::QBezierCurveEditor is a complete type, because the unique_ptr to the
// form needs that to delete it.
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
    // The previous owner's connections go first; otherwise its deletion would later drop the new
    // target and close the window.
    m_ownerConnections.clear();
    if (owner) {
        m_ownerConnections.connect(owner->aliveChanged, this, &QBezierCurveEditor::onOwnerAlive, owner);
        m_ownerConnections.connect(owner->destroyed, this, &QBezierCurveEditor::onOwnerDestroyed, owner);
    }
    auto* working = new BezierCurveLine2d;
    // Copied points keep edits in the view away from the target until Apply.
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
    // Replaces only the working curve, so the target changes at the next Apply. A failed read
    // leaves the view as it was.
    if (BezierCurveLine2d* loaded = readProfileFile(appFilePath(kEditorProfileFile)))
        m_form->_view->setCurve(loaded);
}

void QBezierCurveEditor::onGeneratePolyClick()
{
    m_form->_view->generatePolygon();
}

void QBezierCurveEditor::onOwnerAlive(bool alive)
{
    // Becoming alive again does not bring the target back: dropTarget has cleared it along with
    // the connections, and setCurve must be called anew.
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

bool QBezierCurveEditor::ownerShown() const
{
    return !m_owner || m_owner->isAlive();
}

bool QBezierCurveEditor::hasUnappliedEdits() const
{
    const BezierCurveLine2d* target = m_target.get();
    const BezierCurveLine2d* working = m_form->_view->curve();
    // A closed window counts as having no edits, even if its working copy differs. A minimised one
    // is still visible to Qt and does count.
    if (!isVisible() || !target || !working || !ownerShown())
        return false;
    const std::vector<BezierCurvePoint2d*>& applied = target->points();
    const std::vector<BezierCurvePoint2d*>& edited = working->points();
    const auto same = [](const BezierCurvePoint2d* a, const BezierCurvePoint2d* b) {
        return a->position == b->position && a->handle0 == b->handle0 && a->handle1 == b->handle1;
    };
    // Given both ends of both lists, std::equal also reports a difference in length, so an added
    // or removed point is an edit.
    return !std::equal(applied.begin(), applied.end(), edited.begin(), edited.end(), same);
}

bool QBezierCurveEditor::settleUnappliedEdits()
{
    if (!hasUnappliedEdits())
        return true;
    // Brings the editor forward before asking, so that the user sees the profile in question; an
    // editor without a parent is placed over itself.
    showOverWindow(this, parentWidget() ? parentWidget()->window() : this);
    switch (askPlain(this, QMessageBox::Question, windowTitle(), QStringLiteral("装饰线轮廓的修改还没有应用，是否应用？"),
                     QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Apply)) {
    case QMessageBox::Apply:
        onApplyClick();
        return true;
    case QMessageBox::Discard:
        return true;
    // Cancel, or any answer other than Apply and Discard, keeps the program open.
    default:
        return false;
    }
}

void QBezierCurveEditor::onApplyClick()
{
    EventBoundary::run("profile apply", [this] {
        BezierCurveLine2d* target = m_target.get();
        // A shape the design no longer shows would change unseen, as an undo step of nothing.
        if (!target || !ownerShown()) {
            writeLog("profile editor: no live curve to apply to");
            return;
        }
        // Looked up before any points are copied: without a history the target stays unchanged, so
        // no change is made that cannot be undone.
        ICommandManager* commands = ICommandManager::service();
        if (!commands) {
            writeLog("profile editor: no undo history, nothing applied");
            return;
        }
        BezierCurveLine2d* working = m_form->_view->curve();
        // Copied again so that the target and the view do not share point objects, and later edits
        // in the view leave the target alone. Without a working curve the target gets an empty
        // list.
        std::vector<BezierCurvePoint2d*> points =
            working ? working->copyPoints() : std::vector<BezierCurvePoint2d*>();
        // The command takes the target's current points; the target then gets the copies.
        commands->push(new BezierDataCommand(target, false));
        target->setPoints(points);
    });
}

void QBezierCurveEditor::onCancelClick()
{
    // Closes without touching the target or the working copy; the next setCurve replaces that
    // copy.
    EventBoundary::run("profile cancel", [this] { close(); });
}
