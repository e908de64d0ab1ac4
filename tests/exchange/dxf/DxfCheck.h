#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the independent checker (ezdxf) read from a DXF file; empty when it could not run.
inline QJsonObject checkDxf(const QString& path)
{
    QProcess checker;
    checker.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(HOMEDESIGN_DXF_CHECKER), path});
    if (!checker.waitForFinished(60000) || checker.exitCode() != 0) {
        checker.kill();
        checker.waitForFinished(5000);
        return {};
    }
    return QJsonDocument::fromJson(checker.readAllStandardOutput()).object();
}

inline QStringList stringList(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}

// The entities of the list with the given type.
inline QList<QJsonObject> ofType(const QJsonValue& entities, const char* type)
{
    QList<QJsonObject> out;
    for (const QJsonValue& v : entities.toArray())
        if (v.toObject().value(QStringLiteral("type")).toString() == QLatin1String(type))
            out << v.toObject();
    return out;
}

inline QPointF pointOf(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}
