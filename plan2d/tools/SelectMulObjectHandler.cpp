/*
 * Turns pointer events into selection and hover calls on the object editor, with the pick set
 * finding the entity under the pointer. A true return keeps a press from later children; false
 * lets it pass on.
 */
#include "plan2d/tools/SelectMulObjectHandler.h"

#include "document/home/I2DSceneManager.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"

#include <QMouseEvent>

// Members initialise in declaration order, so m_editor must stay declared before the connection
// that reads it.
SelectMulObjectHandler::SelectMulObjectHandler()
    : m_editor(IObjectEditor::service()),
      m_pickSet(I2DSceneManager::service()),
      m_transformingConnection(m_editor->transforming, {this, &SelectMulObjectHandler::onTransforming})
{
}

bool SelectMulObjectHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    // The editor hides the hover frame when a drag starts; it stays hidden until the end.
    if (m_transformActive)
        return false;
    if (HomeEntityBase* hit = m_pickSet->pick(view->mapToWorld(event), m_editor->filterMask()))
        m_editor->showHover(hit, view->scene());
    else
        m_editor->hideHover();
    return false;
}

bool SelectMulObjectHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() == Qt::RightButton)
        return true;
    if (event->button() != Qt::LeftButton)
        return false;
    HomeEntityBase* hit = m_pickSet->pick(view->mapToWorld(event), m_editor->filterMask());
    // An exact comparison: Ctrl+Shift counts as a plain click.
    if (event->modifiers() == Qt::ControlModifier) {
        m_editor->selectEntity(hit, true);
        return true;
    }
    if (hit && m_editor->isSelected(hit))
        return false; // the object move tool drags the whole selection
    // A press on empty ground gets here with a null hit, replaces the selection with nothing and
    // is still consumed.
    m_editor->selectEntity(hit, false);
    if (hit)
        m_editor->entityPressed.emit(hit, event, view);
    return true;
}

void SelectMulObjectHandler::deactivate()
{
    m_editor->selectEntity(nullptr, false);
    m_editor->hideHover();
}
