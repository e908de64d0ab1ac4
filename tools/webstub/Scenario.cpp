#include "Scenario.h"

#include <QJsonArray>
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
        {"length-above-body", Fault::LengthAboveBody},
        {"cut", Fault::CutBody},
        {"trickle", Fault::Trickle},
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
        if (!QStringList{"qr", "waitingPolls", "ad", "version", "paths", "refuseUploads", "models"}.contains(key)) {
            error = QStringLiteral("unknown scenario key ") + key;
            return false;
        }
    }
    const QString qr = object.value("qr").toString("auto");
    const int waitingPolls = object.value("waitingPolls").toInt(-1);
    if ((qr != "auto" && qr != "png") || (object.contains("waitingPolls") && waitingPolls < 0)
        || (object.contains("ad") && !object.value("ad").isBool())
        || (object.contains("refuseUploads") && !object.value("refuseUploads").isBool())) {
        error = QStringLiteral("qr must be \"auto\" or \"png\", waitingPolls a count, ad and refuseUploads true "
                               "or false");
        return false;
    }
    Scenario result;
    result.qrPng = qr == "png";
    result.waitingPolls = std::max(waitingPolls, 0);
    result.ad = object.value("ad").toBool(false);
    result.version = object.value("version").toString();
    result.refuseUploads = object.value("refuseUploads").toBool(false);
    for (const QJsonValue& value : object.value("models").toArray()) {
        SeedModel model;
        if (!SeedModel::fromJson(value.toObject(), model, error))
            return false;
        result.models.push_back(model);
    }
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
        fault.bytes = entry.value("bytes").toInt(-1);
        const bool needsBytes = fault.kind == Fault::CutBody || fault.kind == Fault::Trickle;
        if (needsBytes && (fault.bytes < 0 || (fault.kind == Fault::Trickle && fault.bytes == 0))) {
            error = QStringLiteral("a byte count is needed for ") + it.key();
            return false;
        }
        result.faults[it.key()] = fault;
    }
    scenario = result;
    return true;
}

bool SeedModel::fromJson(const QJsonObject& object, SeedModel& model, QString& error)
{
    for (const QString& key : object.keys()) {
        if (!QStringList{"title", "symbolUrl", "zip", "thumb0", "thumb1"}.contains(key)) {
            error = QStringLiteral("unknown model key ") + key;
            return false;
        }
    }
    if (!object.value("title").isString() || !object.value("symbolUrl").isString()) {
        error = QStringLiteral("a model needs a title and a symbolUrl");
        return false;
    }
    model.title = object.value("title").toString();
    model.symbolUrl = object.value("symbolUrl").toString();
    const auto file = [&object](const char* name) {
        return QByteArray::fromBase64(object.value(name).toString().toLatin1());
    };
    model.zip = file("zip");
    model.thumb0 = file("thumb0");
    model.thumb1 = file("thumb1");
    return true;
}
