#pragma once

#include "foundation/QWorkThread.h"
#include "web/HttpTransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QWidget;

// How long a request may run before the busy box with its "取消" button appears.
constexpr int kBusyBoxDelayMs = 500;

// One blocking request run on a worker thread, so that the GUI thread goes on painting and
// serving its events. `finished` reaches the GUI thread once the request has returned, run to
// its end or cancelled. cancel() or deleting the call interrupts the worker, and the transport
// then ends the request at once; deleting also waits for the worker. No call outlives the
// application's event loop: the end of the loop ends them all.
class WebCall : public QObject {
    Q_OBJECT
public:
    explicit WebCall(std::function<void()> request, QObject* parent = nullptr);

    void start();
    void cancel();
    // The request has returned; `finished` may still be on its way.
    bool hasReturned() const { return m_returned; }
    // The request has returned and was not cancelled.
    bool ranToEnd() const { return m_returned && !m_cancelled; }

Q_SIGNALS:
    void finished();

private:
    std::function<void()> m_request;
    std::atomic<bool> m_returned{false};
    // Kept apart from the thread's own flag, which reads false once the thread has ended.
    bool m_cancelled = false;
    // Last, so that it is interrupted and waited for before the request goes.
    QWorkThread m_worker;
};

// Runs the request through a WebCall and waits for it under the wait cursor, while the GUI
// thread keeps serving its timers and painting, without taking user input. After
// kBusyBoxDelayMs a modal busy box offers "取消", which cancels the call. Returns true when the
// request ran to its end, false when it was cancelled.
bool runWebCall(const std::function<void()>& request);

// httpGet through runWebCall, taking at most maxBytes of reply; onReply then runs on the GUI
// thread, unless the user cancelled or the receiver (when one is given) was destroyed during
// the wait. Returns whether onReply ran.
bool webGet(const QObject* receiver, const QString& path, const ReplyHandler& onReply,
            qint64 maxBytes = kMaxTextReplyBytes);

// HttpPostForm::perform through runWebCall; onReply as for webGet.
bool webPost(const QObject* receiver, HttpPostForm& form, const std::function<void(QByteArray)>& onReply);

// httpGet through a WebCall without waiting, for a window that shows its own wait state:
// onReply runs later on the GUI thread, unless the call was cancelled or deleted first. The
// call is a child of the receiver, so that a receiver that goes ends its request; it deletes
// itself once it has ended.
WebCall* startWebGet(QObject* receiver, const QString& path, const ReplyHandler& onReply,
                     bool absoluteUrl = false, qint64 maxBytes = kMaxTextReplyBytes);
