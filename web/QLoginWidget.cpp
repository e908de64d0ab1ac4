#include "web/QLoginWidget.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/Log.h"
#include "platform/MacAddress.h"
#include "web/HttpTransport.h"
#include "web/UsingId.h"
#include "web/WebReplies.h"
#include "widgets/BoundedPicture.h"
#include "widgets/QAdWidget.h"
#include "widgets/RunOncePerDay.h"

#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

QLoginWidget::QLoginWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QLoginWidget"));
    resize(252, 332);
    setWindowTitle(tr("用户登陆"));
    m_qrButton = new QToolButton(this);
    m_qrButton->setObjectName(QStringLiteral("toolButton"));
    m_qrButton->setGeometry(20, 10, 210, 210);
    m_qrButton->setIconSize(QSize(200, 200));
    m_autoLogin = new QCheckBox(tr("自动登陆"), this);
    m_autoLogin->setObjectName(QStringLiteral("_chAutoLogin"));
    m_autoLogin->setGeometry(20, 246, 101, 31);
    m_hint = new QLabel(tr("请使用手机微信扫描二维码登陆"), this);
    m_hint->setObjectName(QStringLiteral("label_2"));
    m_hint->setGeometry(21, 222, 201, 21);
}

void QLoginWidget::requestLoginQr()
{
    mac = QString::fromStdString(getMacAddressString());
    usingId = getUsingId();
    httpGet("/get_login_qr.ashx?usingId=" + encodeQueryValue(usingId) + "&mac=" + encodeQueryValue(mac),
            [this](const QByteArray& body, bool isError) { onQrReply(body, isError); }, false,
            kMaxPictureReplyBytes);
}

void QLoginWidget::onQrReply(const QByteArray& body, bool isError)
{
    if (isError) {
        QMessageBox::critical(nullptr, QStringLiteral("错误"),
                              QStringLiteral("请求服务器失败，请确认你的计算机正确连接互联网"), QMessageBox::Ok);
        return;
    }
    if (body.startsWith("auto")) {
        DeferredCallQueue::post([this] { doLoginStateCheck(); });
        return;
    }
    const QImage code = decodeBoundedPng(body);
    if (code.isNull())
        writeLog("login: the QR code reply is no picture of at most %d pixels a side", kMaxPictureSide);
    m_qrButton->setIcon(QIcon(QPixmap::fromImage(code)));
    pollAgainLater();
}

void QLoginWidget::doLoginStateCheck()
{
    if (m_pollTimer)
        m_pollTimer->stop();
    const QString autoLogin = m_autoLogin->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    httpGet("/get_auth_data.ashx?usingId=" + encodeQueryValue(usingId) + "&mac=" + encodeQueryValue(mac)
                + "&autoLogin=" + autoLogin + "&fileVer=" + encodeQueryValue(QString::fromLatin1(getAppVersion())),
            [this](const QByteArray& body, bool isError) { onLoginStateReply(body, isError); });
}

void QLoginWidget::onLoginStateReply(const QByteArray& body, bool isError)
{
    // A reply without a readable "State" (an empty body, an error page) is no answer at all:
    // it counts as a failed transfer and the poll is tried again.
    const LoginState reply = isError ? LoginState() : readLoginState(body);
    if (!reply.readable || reply.state == QLatin1String("waiting")) {
        pollAgainLater();
    } else if (reply.state == QLatin1String("success")) {
        adImage = reply.adImage;
        adUrl = reply.adUrl;
        if (successCallback)
            successCallback();
    }
}

void QLoginWidget::pollAgainLater()
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, &QLoginWidget::doLoginStateCheck);
        m_pollTimer->setInterval(kPollMs);
    }
    m_pollTimer->start();
}

void QLoginWidget::showAdWidget(QString imageUrl, QString targetUrl)
{
    runActionOncePerDay(
        [imageUrl, targetUrl] {
            auto* ad = new QAdWidget;
            ad->loadAd(imageUrl, targetUrl, [](const QString& url, const QAdWidget::ImageReply& reply) {
                httpGet(url, reply, true, kMaxPictureReplyBytes);
            });
        },
        "showAd", 1);
}
