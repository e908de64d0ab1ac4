/*
 * Logs the user in through a code scanned with a phone. requestLoginQr fetches the picture, and
 * once it is shown a timer drives doLoginStateCheck, which asks the service for the state until
 * the answer is something other than "waiting". A code reply that starts with "auto" skips the
 * picture and goes straight to the check. Both requests share m_call, so one runs at a time, and
 * the check reuses the mac and usingId stored by the code request, which must therefore come
 * first. Success stores the advertisement's addresses and runs successCallback.
 */
#include "web/QLoginWidget.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/EventBoundary.h"
#include "foundation/Log.h"
#include "platform/MacAddress.h"
#include "web/HttpTransport.h"
#include "web/UsingId.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "web/WebReplies.h"
#include "widgets/BoundedPicture.h"
#include "widgets/PlainText.h"
#include "widgets/QAdWidget.h"
#include "widgets/RunOncePerDay.h"

#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

QLoginWidget::QLoginWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QLoginWidget"));
    resize(252, 332);
    setWindowTitle(tr("用户登录"));
    m_qrButton = new QToolButton(this);
    m_qrButton->setObjectName(QStringLiteral("toolButton"));
    m_qrButton->setGeometry(20, 10, 210, 210);
    m_qrButton->setIconSize(QSize(200, 200));
    m_autoLogin = new QCheckBox(tr("自动登录"), this);
    m_autoLogin->setObjectName(QStringLiteral("_chAutoLogin"));
    m_autoLogin->setGeometry(20, 246, 101, 31);
    m_hint = new QLabel(tr("请使用手机微信扫描二维码登录"), this);
    m_hint->setObjectName(QStringLiteral("label_2"));
    m_hint->setGeometry(21, 222, 201, 21);
    // A click counts only after a failed code request; while a code is loading or on show it does
    // nothing.
    connect(m_qrButton, &QToolButton::clicked, this, [this] {
        EventBoundary::run("login code retry", [&] {
            if (m_qrFailed)
                requestLoginQr();
        });
    });
}

void QLoginWidget::requestLoginQr()
{
    // Leaving here also keeps mac and usingId unchanged while a request that carries them is under
    // way.
    if (m_call)
        return;
    mac = QString::fromStdString(getMacAddressString());
    usingId = getUsingId();
    m_qrFailed = false;
    // Without an icon the button shows its text.
    m_qrButton->setText(tr("正在获取二维码……"));
    // Values are encoded one by one, so a usingId of "a b" goes out as "a%20b" and an "&" inside a
    // value cannot start a new parameter.
    m_call = startWebGet(this,
                         WebEndpoint::LoginQr + QStringLiteral("?usingId=") + encodeQueryValue(usingId) + "&mac="
                             + encodeQueryValue(mac),
                         [this](const QByteArray& body, bool isError) {
                             // Emptied before the reply is handled, because both request methods
                             // return at once while m_call is set.
                             m_call = nullptr;
                             onQrReply(body, isError);
                         }, false, kMaxPictureReplyBytes);
}

void QLoginWidget::onQrReply(const QByteArray& body, bool isError)
{
    // Tested before decoding: such a body is no PNG and would otherwise be reported as a missing
    // code. The check is queued, not run inside this reply's handler.
    if (!isError && body.startsWith("auto")) {
        m_qrButton->setText(QString());
        DeferredCallQueue::post([this] { doLoginStateCheck(); });
        return;
    }
    // A reply without a code to scan (an empty body, a 204, a page that is no picture) leaves
    // the user nothing to do but ask again, as a failed request does.
    const QImage code = isError ? QImage() : decodeBoundedPng(body);
    // Null after a failed transfer as well as after an unusable body; only the latter is logged
    // here. No poll starts on this path, so the login rests until the user clicks for a new code.
    if (code.isNull()) {
        if (!isError)
            writeLog("login: the QR code reply (%d bytes) is no picture of at most %d pixels a side", int(body.size()),
                     kMaxWebPictureSide);
        m_qrFailed = true;
        m_qrButton->setIcon(QIcon());
        m_qrButton->setText(tr("获取二维码失败\n点击这里重试"));
        showPlainMessage(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                         isError ? QStringLiteral("请求服务器失败，请确认你的计算机正确连接互联网")
                                 : QStringLiteral("服务器没有返回可用的二维码，请稍后点击重试"));
        return;
    }
    m_qrButton->setText(QString());
    m_qrButton->setIcon(QIcon(QPixmap::fromImage(code)));
    pollAgainLater();
}

void QLoginWidget::doLoginStateCheck()
{
    // A call in progress will schedule the next poll itself if one is needed.
    if (m_call)
        return;
    // The timer repeats, so it is stopped for the length of the request; a "waiting" reply starts
    // it again. After an "auto" reply it may not exist yet.
    if (m_pollTimer)
        m_pollTimer->stop();
    // Read anew for each check, so ticking the box while the code is on show reaches the service
    // with the next poll.
    const QString autoLogin = m_autoLogin->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    m_call = startWebGet(this,
                         WebEndpoint::LoginState + QStringLiteral("?usingId=") + encodeQueryValue(usingId) + "&mac="
                             + encodeQueryValue(mac) + "&autoLogin=" + autoLogin + "&fileVer="
                             + encodeQueryValue(QString::fromLatin1(getAppVersion())),
                         [this](const QByteArray& body, bool isError) {
                             m_call = nullptr;
                             onLoginStateReply(body, isError);
                         });
}

void QLoginWidget::onLoginStateReply(const QByteArray& body, bool isError)
{
    // A reply without a readable "State" (an empty body, an error page) is no answer at all:
    // it counts as a failed transfer and the poll is tried again.
    const LoginState reply = isError ? LoginState() : readLoginState(body);
    // A readable state other than "waiting" and "success" matches neither branch, and the polling
    // ends there.
    if (!reply.readable || reply.state == QLatin1String("waiting")) {
        pollAgainLater();
    } else if (reply.state == QLatin1String("success")) {
        // Stored before the callback runs, so that it can already read them.
        adImage = reply.adImage;
        adUrl = reply.adUrl;
        if (successCallback)
            successCallback();
    }
}

void QLoginWidget::pollAgainLater()
{
    // Made on first use and kept for later polls; the interval counts from the latest start(),
    // that is from the reply, not from the request.
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this,
                [this] { EventBoundary::run("login poll", [&] { doLoginStateCheck(); }); });
        m_pollTimer->setInterval(kPollMs);
    }
    m_pollTimer->start();
}

WebCall* QLoginWidget::pendingCall() const
{
    return m_call;
}

void QLoginWidget::closeEvent(QCloseEvent* event)
{
    EventBoundary::run("login window close", [&] {
        // The timer goes first, so that no tick starts another check. With no call pending, the
        // delete below gets a null pointer and does nothing.
        if (m_pollTimer)
            m_pollTimer->stop();
        delete m_call.data();
    });
    QWidget::closeEvent(event);
}

void QLoginWidget::showAdWidget(QString imageUrl, QString targetUrl)
{
    // The action holds its own copies of both addresses, and the widget is created only when the
    // action runs. loadAd is handed the function that fetches its picture, under the same size cap
    // as the login code.
    runActionOncePerDay(
        [imageUrl, targetUrl] {
            auto* ad = new QAdWidget;
            ad->loadAd(imageUrl, targetUrl, [ad](const QString& url, const QAdWidget::ImageReply& reply) {
                startWebGet(ad, url, reply, true, kMaxPictureReplyBytes);
            });
        },
        "showAd", 1);
}
