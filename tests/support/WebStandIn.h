#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <curl/curl.h>

// One exchange as the wire has it, straight through libcurl and apart from the program's
// transport: the result code, the final status, every header line (interim "100 Continue"
// ones included) and the body. A POST when postBody is given.
struct RawReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    QByteArray headers;
    QByteArray body;

    // The value of the named header of the reply, empty when it has none.
    QByteArray header(const QByteArray& name) const;
};
RawReply rawExchange(const QString& url, const QByteArray* postBody = nullptr);

// The stand-in web service (DomivoWebStub beside the test program) started for one test on
// a free loopback port, with its own data folder, request log and program folder; stopped
// when this object ends. Built with sanitizers, the stand-in writes what they find into files
// of its own (sanitizerReports()); a report there when it stops fails the test that ran it,
// as a fault in the test program itself would.
class WebStandIn {
public:
    // dataFolder: where it keeps its shared models and log; a folder of its own when empty.
    explicit WebStandIn(const QString& dataFolder = QString());
    ~WebStandIn();
    WebStandIn(const WebStandIn&) = delete;
    WebStandIn& operator=(const WebStandIn&) = delete;

    // Starts it, with the scenario when one is given; false (with the stand-in's complaint
    // in error()) when it did not come up within a few seconds.
    bool start(const QByteArray& scenarioJson = QByteArray());
    // Replaces the scenario while it runs; an empty object gives the default scenario.
    bool setScenario(const QByteArray& scenarioJson);

    // Adds a model to the shared library while it runs; an empty file is not served.
    bool seedModel(const QString& title, const QString& symbolUrl, const QByteArray& zip,
                   const QByteArray& thumb0 = QByteArray(), const QByteArray& thumb1 = QByteArray());

    // "127.0.0.1:<port>", for setWebHost.
    QString host() const;
    // "http://" + host() + path.
    QString url(const QString& path) const;
    // Where the stand-in keeps its shared models, and where it looks for "fversion.dat".
    QString dataFolder() const;
    QString programFolder() const;
    // Every request it logged so far, oldest first.
    QList<QJsonObject> requests() const;
    // What it wrote to standard error.
    QString error() const { return errorText; }
    // The process while it runs (0 otherwise).
    qint64 processId() const { return process.processId(); }
    // What its sanitizers have reported so far, each report after its file's name.
    QString sanitizerReports() const;

private:
    QTemporaryDir folder;
    QString data;
    QProcess process;
    int port = 0;
    QString errorText;
};
