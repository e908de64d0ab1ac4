#include "SharedModels.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

bool writeAll(const QString& path, const std::string& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size())
        && file.commit();
}

QString xmlAttribute(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString SharedModels::Model::filePath() const
{
    return QStringLiteral("/shared/%1/model").arg(id);
}

bool SharedModels::open(const QString& dataFolder)
{
    std::lock_guard<std::mutex> lock(mutex);
    folder = dataFolder;
    models.clear();
    if (!QDir().mkpath(folder + "/shared"))
        return false;
    QFile list(folder + "/models.json");
    if (!list.open(QIODevice::ReadOnly))
        return true;
    for (const QJsonValue& value : QJsonDocument::fromJson(list.readAll()).array()) {
        const QJsonObject object = value.toObject();
        Model model;
        model.id = object.value("id").toInt();
        model.title = object.value("title").toString();
        model.symbolUrl = object.value("symbolUrl").toString();
        model.usingId = object.value("usingId").toString();
        if (model.id > 0)
            models.push_back(model);
    }
    return true;
}

int SharedModels::add(const Model& model, const std::string& zip, const std::string& thumb0, const std::string& thumb1)
{
    std::lock_guard<std::mutex> lock(mutex);
    Model stored = model;
    stored.id = 1;
    for (const Model& other : models)
        stored.id = std::max(stored.id, other.id + 1);
    const QString base = folder + stored.filePath();
    // A file left empty is not served, as when a server lost it.
    const auto store = [&base](const char* suffix, const std::string& bytes) {
        return bytes.empty() || writeAll(base + suffix, bytes);
    };
    if (!QDir().mkpath(QFileInfo(base).path()) || !store(".zip", zip) || !store("_thumb0.png", thumb0)
        || !store("_thumb1.png", thumb1))
        return 0;
    models.push_back(stored);
    if (!save()) {
        models.pop_back();
        return 0;
    }
    return stored.id;
}

std::string SharedModels::listXml(const QString& symbolUrl)
{
    std::lock_guard<std::mutex> lock(mutex);
    QString xml = QStringLiteral("<models>");
    for (const Model& model : models) {
        if (model.symbolUrl != symbolUrl)
            continue;
        // One substitution for all three: a chained arg would read a "%1" in a title as its own.
        xml += QStringLiteral("<model title=\"%1\" filePath=\"%2\" id=\"%3\"/>")
                   .arg(xmlAttribute(model.title), model.filePath(), QString::number(model.id));
    }
    xml += QStringLiteral("</models>");
    return xml.toStdString();
}

bool SharedModels::file(int id, const std::string& suffix, std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const Model& model : models) {
        if (model.id != id)
            continue;
        QFile file(folder + model.filePath() + QString::fromStdString(suffix));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll().toStdString();
        return true;
    }
    return false;
}

bool SharedModels::save()
{
    QJsonArray list;
    for (const Model& model : models) {
        list.append(QJsonObject{{"id", model.id},
                                {"title", model.title},
                                {"symbolUrl", model.symbolUrl},
                                {"usingId", model.usingId}});
    }
    return writeAll(folder + "/models.json", QJsonDocument(list).toJson().toStdString());
}
