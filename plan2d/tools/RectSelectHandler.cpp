/*
 * Turns a left drag that starts on empty plan into a rectangle selection. The press keeps its
 * start point twice: in scene units for the drawn band, and in pixels for telling a click from a
 * drag. Moves redraw the band; the release hides it and selects from the stored start and the
 * release point. The drawn item can be missing without harm, since the selection does not read it.
 */
#include "plan2d/tools/RectSelectHandler.h"

#include "document/home/I2DSceneManager.h"
#include "foundation/geometry/Box2d.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <cstdlib>
#include <list>

RectSelectHandler::RectSelectHandler() : m_editor(IObjectEditor::service()), m_pickSet(I2DSceneManager::service()) {}

void RectSelectHandler::activate()
{
    QGraphicsScene* scene = registeredPlanScene();
    if (m_band || !scene)
        return;
    m_band = new QGraphicsRectItem;
    scene->addItem(m_band);
    m_band->setZValue(PlanStyle::kToolOverlayZ);
    m_band->setPen(PlanStyle::pen(PlanStyle::overlayColor()));
    QColor fill = PlanStyle::overlayColor();
    fill.setAlphaF(0.5);
    m_band->setBrush(fill);
    m_band->hide();
}

bool RectSelectHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // Whatever the filter: a press on any entity is never the start of a band.
    if (m_pickSet->pick(view->mapToWorld(event), -1)) {
        m_dragging = false;
        return false;
    }
    const Vector2 s = view->mapToScene(event);
    if (m_band)
        m_band->setPos(s.x + 0.5, s.y + 0.5);
    m_bandStart = s;
    m_dragging = true;
    m_bandStartPixel = event->pos();
    // Clearing at the press lets a plain click on empty plan deselect, although its release picks
    // nothing.
    if (event->modifiers() != Qt::ControlModifier)
        m_editor->selectEntity(nullptr, false);
    return true;
}

bool RectSelectHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    if (!m_dragging)
        return false;
    Box2d box;
    // Merging both points orders the corners, so a drag up or to the left still gives a rectangle
    // of positive size.
    box.merge(m_bandStart);
    box.merge(view->mapToScene(event));
    if (m_band) {
        m_band->setPos(box.min.x + 0.5, box.min.y + 0.5);
        m_band->setRect(0, 0, box.size().x, box.size().y);
        m_band->show();
    }
    return true;
}

bool RectSelectHandler::mouseReleased(QMouseEvent* event, IView2D* view)
{
    if (!m_dragging)
        return false;
    const bool additive = event->modifiers() & Qt::ControlModifier;
    m_dragging = false;
    if (m_band)
        m_band->hide();
    const QPoint d = event->pos() - m_bandStartPixel;
    // Both axes must be short: 4 by 3 pixels is a click, 0 by 5 already selects.
    if (std::abs(d.x()) < kClickPixels && std::abs(d.y()) < kClickPixels)
        return false;
    Box2d box;
    box.merge(IView2D::sceneToWorld(m_bandStart.x, m_bandStart.y));
    box.merge(view->mapToWorld(event));
    std::list<HomeEntityBase*> picked;
    m_pickSet->pickInRect(picked, box, m_editor->filterMask());
    m_editor->selectEntities(picked, additive);
    return true;
}
