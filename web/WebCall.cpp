#include "web/WebCall.h"

#include "foundation/QWorkThread.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

namespace {

// The box shown while a slow request runs; its only control interrupts the request.
class BusyBox : public QDialog {
public:
    BusyBox(QWorkThread& worker, bool& cancelled)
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
        connect(cancel, &QPushButton::clicked, this, [label, cancel, &worker, &cancelled] {
            cancelled = true;
            worker.requestInterruption();
            cancel->setEnabled(false);
            label->setText(QStringLiteral("正在取消……"));
        });
    }

    // Escape and the title bar's close button cancel like "取消" does.
    void reject() override
    {
        if (auto* cancel = findChild<QPushButton*>("webBusyCancel"))
            cancel->click();
    }
};

} // namespace

bool runWebCall(const std::function<void()>& request)
{
    QWorkThread worker;
    std::atomic<bool> done{false};
    // Kept apart from the thread's own flag, which reads false once the thread has ended.
    bool cancelled = false;
    worker.work.connect([&request, &done] {
        request();
        done = true;
    });
    QEventLoop loop;
    QObject::connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kBusyBoxDelayMs, &loop, &QEventLoop::quit);
    worker.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!worker.isFinished()) {
        BusyBox box(worker, cancelled);
        QObject::connect(&worker, &QThread::finished, &box, &QDialog::accept);
        box.show();
        // The box is application modal: the user reaches only its button.
        if (!worker.isFinished())
            loop.exec();
        box.hide();
    }
    worker.wait();
    return done && !cancelled;
}

bool webGet(const QObject* receiver, const QString& path, const ReplyHandler& onReply, qint64 maxBytes)
{
    const bool guarded = receiver != nullptr;
    QPointer<const QObject> guard(receiver);
    QByteArray body;
    bool isError = true;
    const bool finished = runWebCall([&] {
        httpGet(path, [&](QByteArray replyBody, bool replyError) {
            body = replyBody;
            isError = replyError;
        }, false, maxBytes);
    });
    if (!finished || (guarded && !guard))
        return false;
    onReply(body, isError);
    return true;
}

bool webPost(const QObject* receiver, HttpPostForm& form, const std::function<void(QByteArray)>& onReply)
{
    const bool guarded = receiver != nullptr;
    QPointer<const QObject> guard(receiver);
    QByteArray body;
    const bool finished = runWebCall([&] { body = form.perform(); });
    if (!finished || (guarded && !guard))
        return false;
    onReply(body);
    return true;
}
