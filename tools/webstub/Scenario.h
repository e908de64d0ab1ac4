#pragma once

#include <QJsonObject>
#include <QString>
#include <map>
#include <vector>

// What a request to one path gets instead of its endpoint's answer.
struct Fault {
    enum Kind {
        None,
        NotFound,           // 404 with an HTML page
        ServerError,        // 500 with an empty body
        RedirectToOk,       // 302 to a page that answers 200
        RedirectTwice,      // 302 to a page that answers 302 again
        RedirectNowhere,    // 302 without a location
        MalformedXml,       // 200 with XML that breaks off
        EmptyBody,          // 200 with nothing in it
        CloseConnection,    // the connection closes without a reply
        Delay,              // the endpoint's answer, after delayMs
        LengthAboveBody,    // the endpoint's answer declaring more bytes than it sends, then close
        CutBody,            // the endpoint's answer cut to its first `bytes` bytes
        Trickle,            // the endpoint's answer at `bytes` bytes a second
    };
    Kind kind = None;
    int delayMs = 0;
    int bytes = 0;
};

// A model put into the shared library before the program asks for it. Files left empty are
// not served.
struct SeedModel {
    QString title;
    QString symbolUrl;
    QByteArray zip;
    QByteArray thumb0;
    QByteArray thumb1;

    // From {"title", "symbolUrl", "zip", "thumb0", "thumb1"}, the files base64; false with the
    // reason in error.
    static bool fromJson(const QJsonObject& object, SeedModel& model, QString& error);
};

// How the stand-in answers: the default is a smooth run (QR "auto", the first poll succeeds
// without an ad, every upload accepted).
struct Scenario {
    // The login QR as a real PNG instead of "auto"; the polls after it answer "waiting" this
    // many times before "success".
    bool qrPng = false;
    int waitingPolls = 0;
    // The success reply names the stand-in's ad image and page.
    bool ad = false;
    // Replaces the version of the program's "fversion.dat" when not empty.
    QString version;
    // Every upload is answered with a refusal.
    bool refuseUploads = false;
    // Models added to the library when the scenario takes effect.
    std::vector<SeedModel> models;
    // Keyed by the decoded request path without query, e.g. "/v2/get_version.ashx".
    std::map<QString, Fault> faults;

    // The longest delay a scenario may ask for, so that no test can hang on the stand-in.
    static constexpr int kMaxDelayMs = 60000;

    // Reads a scenario from JSON; on a mistake returns false with the reason in error.
    static bool fromJson(const QByteArray& json, Scenario& scenario, QString& error);
};
