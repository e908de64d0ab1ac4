#include "RequestLog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>

namespace {

QString text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

bool RequestLog::open(const QString& path)
{
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void RequestLog::write(const httplib::Request& request, const std::vector<FormPart>& parts)
{
    QJsonObject query;
    for (const auto& [key, value] : request.params)
        query.insert(text(key), text(value));
    QJsonObject line{
        {"method", text(request.method)},
        {"path", text(request.target)},
        {"query", query},
        {"userAgent", request.has_header("User-Agent") ? QJsonValue(text(request.get_header_value("User-Agent")))
                                                        : QJsonValue()},
        {"contentType", text(request.get_header_value("Content-Type"))},
    };
    if (!parts.empty()) {
        QJsonArray partList;
        for (const FormPart& part : parts) {
            // The part's own bytes, not a copy: an upload's parts are as large as the body.
            const QByteArray content =
                QByteArray::fromRawData(part.content.data(), static_cast<int>(part.content.size()));
            partList.append(QJsonObject{
                {"name", text(part.name)},
                {"fileName", text(part.fileName)},
                {"contentType", text(part.contentType)},
                {"size", static_cast<double>(part.content.size())},
                {"sha256", QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())},
            });
        }
        line.insert("parts", partList);
    }
    std::lock_guard<std::mutex> lock(mutex);
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    file.flush();
}
