/*
 * Runs blocking HTTP requests on a worker thread and brings their replies back to the GUI thread.
 * The request stores its reply where the handler can find it, the worker then sets m_returned, and
 * the thread's end leads to finished, after which the reply is read. webGet and webPost wait for
 * this in runWebCall's nested event loops, while startWebGet returns at once. Cancelling only
 * interrupts the worker: the wait still lasts until finished, and ranToEnd then decides whether
 * the reply is delivered.
 */
#include "web/WebCall.h"

#include "foundation/EventBoundary.h"
#include "web/WaitCursor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// The box shown while a slow request runs; its only control cancels the request.
class BusyBox : public QDialog {
public:
    explicit BusyBox(WebCall& call)
    {
        setObjectName("webBusyBox");
        setWindowTitle(QStringLiteral("请稍候"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("正在与服务器通信，请稍候……"), this);
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName("webBusyCancel");
        layout->addWidget(label);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        connect(cancel, &QPushButton::clicked, this, [label, cancel, &call] {
            call.cancel();
            cancel->setEnabled(false);
            label->setText(QStringLiteral("正在取消……"));
        });
    }

    // Escape and the title bar's close button cancel like "取消" does.
    void reject() override
    {
        // The base reject is not called, so the box stays open until finished accepts it. A second
        // Escape does nothing, because the button is disabled by then.
        if (auto* cancel = findChild<QPushButton*>("webBusyCancel"))
            cancel->click();
    }
};

// What one GET handed its handler, written on the worker and read on the GUI thread once the
// worker has ended.
struct GetReply {
    QByteArray body;
    // Starts as true, so a request that ends without calling its handler reads as failed.
    bool isError = true;
};

std::function<void()> getInto(const std::shared_ptr<GetReply>& reply, const QString& path, bool absoluteUrl,
                              qint64 maxBytes)
{
    return [reply, path, absoluteUrl, maxBytes] {
        httpGet(path, [&reply](QByteArray body, bool isError) {
            reply->body = body;
            reply->isError = isError;
        }, absoluteUrl, maxBytes);
    };
}

} // namespace

WebCall::WebCall(std::function<void()> request, QObject* parent) : QObject(parent), m_request(std::move(request))
{
    m_worker.work.connect([this] {
        m_request();
        // Set after the request has returned, so a thread that reads true here can also read what
        // the request wrote.
        m_returned = true;
    });
    // The worker's end arrives queued; the thread is past its last step once waited for.
    connect(&m_worker, &QThread::finished, this, [this] {
        EventBoundary::run("web call finished", [&] {
            m_worker.wait();
            Q_EMIT finished();
        });
    });
    // A request still running when the program ends would outlive what it uses.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            EventBoundary::run("web call at quit", [&] {
                cancel();
                m_worker.wait();
            });
        });
    }
}

void WebCall::start()
{
    m_worker.start();
}

void WebCall::cancel()
{
    // A cancel that comes after the return is ignored, so ranToEnd stays true and the reply is
    // still delivered.
    if (m_returned)
        return;
    m_cancelled = true;
    m_worker.requestInterruption();
}

bool runWebCall(const std::function<void()>& request)
{
    const WaitCursor waitCursor;
    WebCall call(request);
    QEventLoop loop;
    QObject::connect(&call, &WebCall::finished, &loop, &QEventLoop::quit);
    // A reply after 200 ms quits the loop before this timer does, and no box appears; with one
    // that takes 3 s the timer quits it at 500 ms and the second loop waits under the box.
    QTimer::singleShot(kBusyBoxDelayMs, &loop, &QEventLoop::quit);
    call.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!call.hasReturned()) {
        BusyBox box(call);
        QObject::connect(&call, &WebCall::finished, &box, &QDialog::accept);
        box.show();
        // The box is application modal: the user reaches only its button.
        if (!call.hasReturned())
            loop.exec();
        box.hide();
    }
    return call.ranToEnd();
}

bool webGet(const QObject* receiver, const QString& path, const ReplyHandler& onReply, qint64 maxBytes)
{
    // Noted before the wait, since a null guard afterwards could mean either that no receiver was
    // given or that it was destroyed.
    const bool guarded = receiver != nullptr;
    QPointer<const QObject> guard(receiver);
    const auto reply = std::make_shared<GetReply>();
    if (!runWebCall(getInto(reply, path, false, maxBytes)) || (guarded && !guard))
        return false;
    onReply(reply->body, reply->isError);
    return true;
}

bool webPost(const QObject* receiver, HttpPostForm& form, const std::function<void(QByteArray)>& onReply)
{
    const bool guarded = receiver != nullptr;
    QPointer<const QObject> guard(receiver);
    QByteArray body;
    // Capturing body and form by reference works because runWebCall does not return while the
    // worker still uses them.
    if (!runWebCall([&] { body = form.perform(); }) || (guarded && !guard))
        return false;
    onReply(body);
    return true;
}

WebCall* startWebGet(QObject* receiver, const QString& path, const ReplyHandler& onReply, bool absoluteUrl,
                     qint64 maxBytes)
{
    const auto reply = std::make_shared<GetReply>();
    auto* call = new WebCall(getInto(reply, path, absoluteUrl, maxBytes), receiver);
    // With the call as context, deleting it also drops this connection, so onReply cannot run
    // afterwards.
    QObject::connect(call, &WebCall::finished, call, [call, reply, onReply] {
        call->deleteLater();
        if (call->ranToEnd())
            onReply(reply->body, reply->isError);
    });
    call->start();
    return call;
}
