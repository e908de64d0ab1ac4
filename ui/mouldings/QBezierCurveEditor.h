#pragma once

#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"

#include <QWidget>
#include <memory>

namespace Ui {
class QBezierCurveEditor;
}
class BezierCurveLine2d;
class DestroySender;
class HomeEntityBase;
class QBezierEditView;

// The profile editor window: a working copy of one target curve, edited in the view and
// written back to the target by Apply as one step of the application's undo history.
// Closing only hides it; its owner shows it again.
class QBezierCurveEditor : public QWidget
{
    Q_OBJECT
public:
    explicit QBezierCurveEditor(QWidget* parent = nullptr);
    ~QBezierCurveEditor() override;

    // Edits a fresh copy of the target (an empty curve for none) with an empty view history.
    // The target is followed weakly: once it has ended, Apply changes nothing. The owner is
    // the entity whose shape the target is: when it leaves the design (deleted, its creation
    // undone) or ends, the editor lets go of the target and closes, and Apply changes nothing
    // while it is away.
    void setCurve(BezierCurveLine2d* target, HomeEntityBase* owner = nullptr);
    BezierCurveLine2d* target() const;

    // Whether the window is open on a target that Apply would change: the working copy
    // differs from it.
    bool hasUnappliedEdits() const;
    // As the program closes: asks whether the edits not applied are applied first, dropped,
    // or the program stays open. Whether the program may go on closing.
    bool settleUnappliedEdits();

    Ui::QBezierCurveEditor* form() const { return m_form.get(); }
    QBezierEditView* view() const;

public Q_SLOTS:
    void onSaveClick();
    void onLoadClick();
    void onGeneratePolyClick();
    void onApplyClick();
    void onCancelClick();

private:
    // The moulding the target belongs to is in the design, or there is no such owner.
    bool ownerShown() const;
    void onOwnerAlive(bool alive);
    void onOwnerDestroyed(DestroySender*);
    // Lets go of the target and its owner and closes the window.
    void dropTarget();

    std::unique_ptr<Ui::QBezierCurveEditor> m_form;
    WeakRef<BezierCurveLine2d> m_target;
    WeakRef<HomeEntityBase> m_owner;
    SignalSaferGroup m_ownerConnections;
};
