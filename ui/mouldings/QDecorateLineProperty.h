#pragma once

#include "foundation/WeakRef.h"
#include "scene3d/scene/Q3dControlWidget.h"

#include <QPointer>
#include <memory>

namespace Ui {
class QDecorateLineProperty;
}
class HomeDecorateLine;
class QBezierCurveEditor;

// The side panel of a selected moulding: its one button opens the profile editor on the
// moulding's profile, as a window of the window that shows the panel, which the window
// manager keeps above it. The editor closes when its moulding leaves the design. The panel
// keeps one editor window for its whole life (or the life of the window it belongs to).
class QDecorateLineProperty : public Q3dControlWidget
{
    Q_OBJECT
public:
    explicit QDecorateLineProperty(QWidget* parent = nullptr);
    ~QDecorateLineProperty() override;

    // The moulding the object shows becomes the current one; none for a null object or an
    // object showing anything else. The node is not used.
    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;

    HomeDecorateLine* currentMoulding() const;
    // Null until the first edit.
    QBezierCurveEditor* editor() const;
    Ui::QDecorateLineProperty* form() const { return m_form.get(); }

public Q_SLOTS:
    void onEditShapeClick();

private:
    std::unique_ptr<Ui::QDecorateLineProperty> m_form;
    // Weak: the moulding may be deleted while the panel waits for the next selection.
    WeakRef<HomeDecorateLine> m_moulding;
    // A child of the window it was opened over, which may end first.
    QPointer<QBezierCurveEditor> m_editor;
};
