#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class OrientedRect2d;
class QGraphicsRectItem;
class QGraphicsScene;
class QOpTip;

// A red frame over an entity that refused an operation, blinking every 80 ms, with a tip
// box below it; after 16 blinks it removes itself.
class QUnMoveNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 80;
    static constexpr int kTicks = 16;
    static constexpr qreal kZValue = 10099;

    QUnMoveNotice(QGraphicsScene* scene, const OrientedRect2d& bounds, const QString& text);
    ~QUnMoveNotice() override;

    QGraphicsRectItem* noticeFrame() const { return m_frame; }
    QOpTip* noticeTip() const { return m_tip; }
    int tickCount() const { return m_tickCount; }

public Q_SLOTS:
    void onTimeout();

private:
    QPointer<QGraphicsScene> m_scene;
    QGraphicsRectItem* m_frame = nullptr;
    QOpTip* m_tip = nullptr;
    QTimer m_timer;
    int m_tickCount = 0;
};
