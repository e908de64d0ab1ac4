#include "ui/mouldings/QDecorateLineProperty.h"

#include "ui_QDecorateLineProperty.h"

#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/EventBoundary.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/WindowOver.h"
#include "ui/mouldings/QBezierCurveEditor.h"

QDecorateLineProperty::QDecorateLineProperty(QWidget* parent)
    : Q3dControlWidget(parent), m_form(new Ui::QDecorateLineProperty)
{
    m_form->setupUi(this);
    connect(m_form->_btnEditShape, &QAbstractButton::clicked, this, &QDecorateLineProperty::onEditShapeClick);
}

QDecorateLineProperty::~QDecorateLineProperty()
{
    delete m_editor.data();
}

void QDecorateLineProperty::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode*)
{
    m_moulding = object ? dynamic_cast<HomeDecorateLine*>(object->entity()) : nullptr;
}

QBezierCurveEditor* QDecorateLineProperty::editor() const
{
    return m_editor.data();
}

HomeDecorateLine* QDecorateLineProperty::currentMoulding() const
{
    return m_moulding.get();
}

void QDecorateLineProperty::onEditShapeClick()
{
    EventBoundary::run("profile editor", [this] {
        HomeDecorateLine* moulding = m_moulding.get();
        if (!moulding || !moulding->isAlive())
            return;
        if (!m_editor)
            m_editor = new QBezierCurveEditor;
        // A window of the window the panel shows in, kept above it, never lost behind it: X
        // marks only tool windows and dialogs transient for their window, and a window
        // manager minimises a transient window with the window it stands on, so it has no
        // minimise button.
        QWidget* host = window();
        if (m_editor->parentWidget() != host) {
            m_editor->hide();
            m_editor->setParent(host, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        }
        m_editor->setCurve(moulding->profile(), moulding);
        showOverWindow(m_editor, host);
    });
}
