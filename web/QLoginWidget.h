#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;

// The first window of a run: it shows the login QR code from the web service and asks the
// service once a second whether the user has logged in with it; on success it calls the
// success callback once. A QR reply "auto" skips the code and polls at once.
class QLoginWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 1000;

    explicit QLoginWidget(QWidget* parent = nullptr);

    // Set by the start-up before the QR request; it closes this window.
    std::function<void()> successCallback;

    // Sends the QR request with the adapter addresses and the client id.
    void requestLoginQr();
    void onQrReply(const QByteArray& body, bool isError);
    void onLoginStateReply(const QByteArray& body, bool isError);

    QToolButton* qrButton() const { return m_qrButton; }
    QCheckBox* autoLoginBox() const { return m_autoLogin; }
    // Null until polling by timer begins.
    QTimer* pollTimer() const { return m_pollTimer; }

    QString usingId;
    QString adImage;
    QString adUrl;
    QString mac;

public Q_SLOTS:
    // Shows the advertising popup at most once a day.
    void showAdWidget(QString imageUrl, QString targetUrl);
    // Sends one login-state poll; the timer waits until its reply decides.
    void doLoginStateCheck();

private:
    // The next poll follows kPollMs after this; the "auto" path makes its timer here.
    void pollAgainLater();

    QToolButton* m_qrButton;
    QCheckBox* m_autoLogin;
    QLabel* m_hint;
    QTimer* m_pollTimer = nullptr;
};
