#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;
class WebCall;

// The first window of a run: it shows the login QR code from the web service and asks the
// service once a second whether the user has logged in with it; on success it calls the
// success callback once. A QR reply "auto" skips the code and polls at once. Its requests run
// off the GUI thread, one at a time: the window stays painted and can be closed while one
// runs, and closing it ends the request and the polling.
class QLoginWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 1000;

    explicit QLoginWidget(QWidget* parent = nullptr);

    // Set by the start-up before the QR request; it closes this window.
    std::function<void()> successCallback;

    // Sends the QR request with the adapter addresses and the client id; the code's place
    // says that it is coming. After a failed request, or a reply that holds no code, that
    // place offers to ask again.
    void requestLoginQr();
    void onQrReply(const QByteArray& body, bool isError);
    void onLoginStateReply(const QByteArray& body, bool isError);

    QToolButton* qrButton() const { return m_qrButton; }
    QCheckBox* autoLoginBox() const { return m_autoLogin; }
    // Null until polling by timer begins.
    QTimer* pollTimer() const { return m_pollTimer; }
    // The request under way (the QR code or a poll), null between requests.
    WebCall* pendingCall() const;

    QString usingId;
    QString adImage;
    QString adUrl;
    QString mac;

public Q_SLOTS:
    // Shows the advertising popup at most once a day.
    void showAdWidget(QString imageUrl, QString targetUrl);
    // Sends one login-state poll; the timer waits until its reply decides.
    void doLoginStateCheck();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The next poll follows kPollMs after this; the "auto" path makes its timer here.
    void pollAgainLater();

    QToolButton* m_qrButton;
    QCheckBox* m_autoLogin;
    QLabel* m_hint;
    QTimer* m_pollTimer = nullptr;
    QPointer<WebCall> m_call;
    // The QR request failed: a click on the code's place asks again.
    bool m_qrFailed = false;
};
