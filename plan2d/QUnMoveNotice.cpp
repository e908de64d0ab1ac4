/*
 * Shows a short-lived warning in the plan: the constructor adds a frame and a tip and starts a
 * timer, and each tick toggles the frame until the last one removes both and schedules the
 * notice's own deletion. The scene may end first and takes its items with it, so they are deleted
 * only while the guarded scene pointer is set.
 */
#include "plan2d/QUnMoveNotice.h"

#include "foundation/EventBoundary.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QOpTip.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

QUnMoveNotice::QUnMoveNotice(QGraphicsScene* scene, const OrientedRect2d& bounds, const QString& text)
    : m_scene(scene)
{
    m_frame = new QGraphicsRectItem;
    scene->addItem(m_frame);
    m_frame->setZValue(kZValue);
    m_frame->setPen(framePen(QColor(255, 0, 0, 255), 2));
    IObjectEditor::placeFrame(m_frame, bounds);

    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { EventBoundary::run("not-movable notice", [this] { onTimeout(); }); });
    m_timer.start();

    const Box2d box = bounds.boundingBox();
    m_tip = new QOpTip(nullptr, scene);
    m_tip->setTipText(text);
    // Plan metres become scene units, then 10 units further down in the y-up view: a lowest edge
    // at 2 m puts the tip at 2 * 70 - 10 = 130.
    m_tip->setPos(box.min.x * PlanStyle::kSceneScale, box.min.y * PlanStyle::kSceneScale - 10);
    m_tip->show();
}

QUnMoveNotice::~QUnMoveNotice()
{
    if (m_scene) {
        delete m_frame;
        delete m_tip;
    }
}

void QUnMoveNotice::onTimeout()
{
    ++m_tickCount;
    if (m_scene && m_frame)
        m_frame->setVisible(!m_frame->isVisible());
    // 16 ticks of 80 ms make about 1.3 seconds. The test is for equality, so a further call before
    // the deletion does not repeat the removal.
    if (m_tickCount == kTicks) {
        m_timer.stop();
        if (m_scene) {
            delete m_frame;
            delete m_tip;
        }
        // Cleared so that the destructor, which runs later, deletes nothing twice.
        m_frame = nullptr;
        m_tip = nullptr;
        // The notice itself goes once the timer's signal has been delivered.
        deleteLater();
    }
}
