#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The stand-in web service (DomivoWebStub beside the test program) started for one test on
// a free loopback port, with its own data folder, request log and program folder; stopped
// when this object ends.
class WebStandIn {
public:
    WebStandIn();
    ~WebStandIn();
    WebStandIn(const WebStandIn&) = delete;
    WebStandIn& operator=(const WebStandIn&) = delete;

    // Starts it, with the scenario when one is given; false (with the stand-in's complaint
    // in error()) when it did not come up within a few seconds.
    bool start(const QByteArray& scenarioJson = QByteArray());
    // Replaces the scenario while it runs; an empty object gives the default scenario.
    bool setScenario(const QByteArray& scenarioJson);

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

private:
    QTemporaryDir folder;
    QProcess process;
    int port = 0;
    QString errorText;
};
