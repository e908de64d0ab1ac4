/*
 * Joins Qt's widget events to the view service and keeps the transform that makes y point up. The
 * constructor registers the view and its viewport handler, then fills the scene; the destructor
 * takes back both registrations before deleting the scene. Middle-button panning is worked out
 * here from positions stored at the press, while other presses, releases and moves go on to the
 * service. Zoom changes end in applyScale, which rewrites the transform and then notifies.
 */
#include "plan2d/Home2DView.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/EventBoundary.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/QOpTip.h"
#include "plan2d/items/PaintBudget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsSimpleTextItem>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

namespace {

// The local path of the one design file a drag or drop carries, or an empty text.
QString designFilePath(const QMimeData* data)
{
    // Two dropped files give an empty text, even if both are designs.
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")) || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    // The ending is matched in any case, so "plan.HOMX" is taken too.
    return path.endsWith(QStringLiteral(".homx"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

Home2DView::Home2DView(QWidget* parent) : QGraphicsView(parent), m_service(IViewService2D::service())
{
    setAcceptDrops(true);
    m_service->setView(this);

    m_homeScene = new QHomeScene2D;
    setScene(m_homeScene);
    setMouseTracking(true);

    m_originLabel = new QGraphicsSimpleTextItem(QStringLiteral("(0,0)"));
    m_homeScene->addItem(m_originLabel);
    m_originLabel->setPos(0, 0);
    m_originLabel->setBrush(QBrush(QColor(127, 127, 127, 255)));
    // The view mirrors y, so the label is mirrored once more to read upright.
    m_originLabel->setTransform(QTransform::fromScale(1, -1));

    m_tip = new QOpTip(nullptr, m_homeScene);
    m_tip->setPos(3, 3);

    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_service->setHandler(&m_viewportHandler, 0);

    // The scroll bars have their ranges only once the widget is laid out.
    QPointer<Home2DView> self(this);
    // The view may be destroyed before the queued call runs; the QPointer then reads null and the
    // call does nothing.
    DeferredCallQueue::post([self] {
        if (self)
            self->setFirstScrollPosition();
    });
    // Matches the initial m_zoom of 1, giving the same scale factors applyScale would set.
    scale(1, -1);
}

Home2DView::~Home2DView()
{
    // Another handler or view may have taken the place since, so each registration is taken back
    // only if it is still this view's.
    if (m_service->handler(0) == &m_viewportHandler)
        m_service->removeHandler(&m_viewportHandler, 0);
    if (m_service->view() == this)
        m_service->setView(nullptr);
    // Items delete themselves with their entities; the scene must be gone before the
    // document clears, so it goes with the view. A view on its way out draws nothing: the
    // scene's leaving would otherwise scroll the viewport, and Qt never frees the region it
    // marks there for a flush that does not come.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    delete m_homeScene;
}

void Home2DView::setFirstScrollPosition()
{
    // Both positions count from the start of the scroll range. Vertically the bottom edge of the
    // visible part is what gets placed: with a minimum of 0 and a page step of 800 the value is
    // 2420, so the view ends at 3220. QScrollBar clamps values outside its range.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum() + 980);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setValue(vertical->minimum() - vertical->pageStep() + 3220);
}

Vector2 Home2DView::mapToScene(int x, int y)
{
    // The qualified name is needed: this method hides the base one, and an unqualified call would
    // recurse.
    return Vector2(QGraphicsView::mapToScene(x, y));
}

QGraphicsScene* Home2DView::scene()
{
    return m_homeScene;
}

QWidget* Home2DView::widget()
{
    return this;
}

void Home2DView::setTipText(const QString& text)
{
    if (text.isEmpty()) {
        m_tip->hide();
        return;
    }
    m_tip->setTipText(text);
    m_tip->show();
}

QRectF Home2DView::sceneRect()
{
    return QHomeScene2D::gridSceneRect();
}

void Home2DView::zoomIn()
{
    // Multiples of 0.25 are exact in a float, so stepping up from 1 lands exactly on 8 after 28
    // steps and stops there; zoomOut reaches 0.25 after three.
    if (m_zoom < kZoomMax) {
        m_zoom += kZoomStep;
        applyScale();
    }
}

void Home2DView::zoomOut()
{
    if (m_zoom > kZoomMin) {
        m_zoom -= kZoomStep;
        applyScale();
    }
}

void Home2DView::setZoomPercent(int percent)
{
    // Taken as given, without the limits of the zoom steps: 150 gives 1.5. The percent must be
    // above 0, as a scale of 0 cannot be inverted to map back to the scene.
    m_zoom = percent * 0.01f;
    applyScale();
}

float Home2DView::zoom()
{
    return m_zoom;
}

Vector2 Home2DView::mapFromScene(const Vector2& scenePoint)
{
    // The base method returns whole pixels, so the result is rounded.
    return Vector2(QGraphicsView::mapFromScene(QPointF(scenePoint.x, scenePoint.y)));
}

void Home2DView::applyScale()
{
    const QTransform t = transform();
    // The factors are set outright instead of multiplied in, so repeated zooming gathers no
    // rounding error. At zoom 2, m11 is 2 and m22 is -2.
    setTransform(QTransform(m_zoom, t.m12(), t.m13(), t.m21(), -m_zoom, t.m23(), t.m31(), t.m32(), t.m33()));
    notifyZoom(m_zoom);
}

void Home2DView::mousePressEvent(QMouseEvent* event)
{
    EventBoundary::run("plan mouse press", [&] {
        if (event->button() == Qt::MiddleButton) {
            // Cursor and scroll values are stored together, as each move is measured from this
            // pair. The return keeps the middle button from the service.
            m_panning = true;
            m_panStart = event->pos();
            m_scrollStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
            QWidget::setCursor(Qt::OpenHandCursor);
            return;
        }
        m_service->dispatchMousePress(event);
    });
}

void Home2DView::mouseReleaseEvent(QMouseEvent* event)
{
    EventBoundary::run("plan mouse release", [&] {
        if (event->button() == Qt::MiddleButton) {
            m_panning = false;
            unsetCursor();
            return;
        }
        m_service->dispatchMouseRelease(event);
    });
}

void Home2DView::mouseMoveEvent(QMouseEvent* event)
{
    EventBoundary::run("plan mouse move", [&] {
        if (m_tip->isVisible()) {
            Vector2 p = mapToScene(event->x(), event->y());
            // In scene units with y up, subtracting moves the box down on screen: a height of 20
            // with the cursor at y 100 gives 73.5.
            p.y = p.y - static_cast<float>(m_tip->rect().height()) - 6 - 0.5f;
            p.x = p.x - 0.5f;
            m_tip->setPos(p.x, p.y);
        }
        if (m_panning) {
            // The difference is taken from the press, not from the last move, so hitting the end
            // of a scroll range causes no drift. Dragging 10 pixels right from a scroll value of
            // 300 gives 290, and the plan follows the cursor.
            const QPoint d = event->pos() - m_panStart;
            verticalScrollBar()->setValue(m_scrollStart.y() - d.y());
            horizontalScrollBar()->setValue(m_scrollStart.x() - d.x());
            return;
        }
        m_service->dispatchMouseMove(event);
    });
}

void Home2DView::wheelEvent(QWheelEvent* event)
{
    EventBoundary::run("plan wheel", [&] {
        // The wheel is dropped during a pan, since the next move would overwrite any scrolling
        // from m_scrollStart.
        if (!m_panning)
            m_service->dispatchWheel(event);
    });
}

void Home2DView::keyPressEvent(QKeyEvent* event)
{
    EventBoundary::run("plan key press", [&] { m_service->dispatchKeyPress(event); });
}

void Home2DView::keyReleaseEvent(QKeyEvent* event)
{
    EventBoundary::run("plan key release", [&] { m_service->dispatchKeyRelease(event); });
}

void Home2DView::paintEvent(QPaintEvent* event)
{
    EventBoundary::run("plan paint", [&] {
        // The budget is a named local so that it lives until the base class has finished painting.
        const PaintBudget budget(*m_homeScene, event->region().boundingRect() & viewport()->rect(), viewportTransform(),
                                 viewport()->devicePixelRatioF());
        QGraphicsView::paintEvent(event);
    });
}

void Home2DView::dragEnterEvent(QDragEnterEvent* event)
{
    EventBoundary::run("plan drag enter", [&] {
        if (designFilePath(event->mimeData()).isEmpty())
            event->ignore();
        else
            event->acceptProposedAction();
    });
}

void Home2DView::dropEvent(QDropEvent* event)
{
    EventBoundary::run("plan drop", [&] {
        // The path is read afresh from the drop's own data; without a handler the drop has no
        // effect.
        const QString path = designFilePath(event->mimeData());
        if (!path.isEmpty() && m_dropHandler)
            m_dropHandler(path);
    });
}
