#include "Scenario.h"

#include <QJsonDocument>
#include <QStringList>
#include <algorithm>

namespace {

const std::map<QString, Fault::Kind>& faultNames()
{
    static const std::map<QString, Fault::Kind> names = {
        {"404", Fault::NotFound},
        {"500", Fault::ServerError},
        {"302-to-200", Fault::RedirectToOk},
        {"302-to-302", Fault::RedirectTwice},
        {"302-no-location", Fault::RedirectNowhere},
        {"malformed-xml", Fault::MalformedXml},
        {"empty-body", Fault::EmptyBody},
        {"close", Fault::CloseConnection},
        {"delay", Fault::Delay},
    };
    return names;
}

} // namespace

bool Scenario::fromJson(const QByteArray& json, Scenario& scenario, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        error = QStringLiteral("scenario is not a JSON object: ") + parseError.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    // A misspelt switch must not pass silently as the default.
    for (const QString& key : object.keys()) {
        if (!QStringList{"qr", "waitingPolls", "ad", "version", "paths"}.contains(key)) {
            error = QStringLiteral("unknown scenario key ") + key;
            return false;
        }
    }
    const QString qr = object.value("qr").toString("auto");
    const int waitingPolls = object.value("waitingPolls").toInt(-1);
    if ((qr != "auto" && qr != "png") || (object.contains("waitingPolls") && waitingPolls < 0)
        || (object.contains("ad") && !object.value("ad").isBool())) {
        error = QStringLiteral("qr must be \"auto\" or \"png\", waitingPolls a count, ad true or false");
        return false;
    }
    Scenario result;
    result.qrPng = qr == "png";
    result.waitingPolls = std::max(waitingPolls, 0);
    result.ad = object.value("ad").toBool(false);
    result.version = object.value("version").toString();
    const QJsonObject paths = object.value("paths").toObject();
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const auto name = faultNames().find(entry.value("fault").toString());
        if (name == faultNames().end()) {
            error = QStringLiteral("unknown fault for ") + it.key();
            return false;
        }
        Fault fault;
        fault.kind = name->second;
        fault.delayMs = entry.value("delayMs").toInt(0);
        if (fault.delayMs < 0 || fault.delayMs > kMaxDelayMs) {
            error = QStringLiteral("delay out of range for ") + it.key();
            return false;
        }
        result.faults[it.key()] = fault;
    }
    scenario = result;
    return true;
}
