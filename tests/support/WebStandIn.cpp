/*
 * Runs a separate web service process for one test, talks to it over loopback HTTP, and gathers
 * what it leaves on disk. The constructor settles the folders, start() launches the process and
 * learns its port from its output, and only then do host() and url() give a usable address.
 * Scenario changes and seeded models travel through rawExchange() as POSTs to control paths, while
 * requests() reads a log file in the data folder. The temporary folder is shared state: the
 * scenario, program folder and sanitizer reports live in it, so the destructor must stop the
 * process and read the reports before it vanishes.
 */
#include "support/WebStandIn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// Bounds each single wait for output in start(), not their sum, and the wait for the exit after a
// failed start.
const int kStartMs = 10000;
// Ended by SIGTERM, a sanitizer build checks its leaks first, in a moment.
const int kStopMs = 5000;
// Where the sanitizers' reports go, before the process's id that each file's name ends with.
const char* const kReportName = "sanitizer";

// libcurl's write callback, used for body and header lines alike. Returning anything but the
// number of bytes offered would make libcurl abort the transfer.
std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, static_cast<int>(size * count));
    return size * count;
}

} // namespace

QByteArray RawReply::header(const QByteArray& name) const
{
    // The colon keeps a longer name from matching: "Content" looks for "content:", which
    // "Content-Type: x" does not start with. The first match from the top wins, interim replies
    // included, and trimmed() drops the carriage return that splitting at the newline leaves.
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : headers.split('\n')) {
        if (line.toLower().startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QByteArray();
}

RawReply rawExchange(const QString& url, const QByteArray* postBody)
{
    RawReply reply;
    CURL* handle = curl_easy_init();
    if (!handle) {
        reply.code = CURLE_FAILED_INIT;
        return reply;
    }
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    if (postBody) {
        // libcurl keeps this pointer without copying the bytes, so the body must live until the
        // transfer ends. The explicit size below lets it hold zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postBody->constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &reply.headers);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 10L);
    reply.code = curl_easy_perform(handle);
    // Stays 0 when no response arrived, so callers check the result code as well.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(handle);
    return reply;
}

// The initializer uses the temporary folder, which must therefore stay declared before `data` in
// the class.
WebStandIn::WebStandIn(const QString& dataFolder) : data(dataFolder.isEmpty() ? folder.filePath("data") : dataFolder)
{
    QDir().mkpath(programFolder());
}

WebStandIn::~WebStandIn()
{
    // Nothing of it needs to outlive the test: its log is written line by line. The signal
    // gives a sanitizer build the time to look for leaks.
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(kStopMs)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    const QString reports = sanitizerReports();
    if (!reports.isEmpty())
        ADD_FAILURE() << "the stand-in web service's sanitizers reported:\n" << reports.toStdString();
}

QString WebStandIn::sanitizerReports() const
{
    QString reports;
    const QDir dir(folder.path());
    for (const QString& name : dir.entryList({QString::fromLatin1(kReportName) + ".*"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            reports += name + ":\n" + QString::fromLocal8Bit(file.readAll()) + '\n';
    }
    return reports;
}

bool WebStandIn::start(const QByteArray& scenarioJson)
{
    QStringList arguments{"--port", "0", "--data", dataFolder(), "--program-dir", programFolder()};
    if (!scenarioJson.isEmpty()) {
        const QString scenarioPath = folder.filePath("scenario.json");
        QFile file(scenarioPath);
        // The file closes with this block, which flushes it before the process starts and reads
        // the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(scenarioJson) != scenarioJson.size())
            return false;
        arguments << "--scenario" << scenarioPath;
    }
    // Options given before these (the test run's own) are kept; these come last and win.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString reports = "log_path=" + folder.filePath(QString::fromLatin1(kReportName));
    // With "detect_leaks=1" given, the value becomes "detect_leaks=1:log_path=<folder>/sanitizer";
    // the files that result match the "sanitizer.*" that sanitizerReports() lists.
    for (const QString name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString given = environment.value(name);
        environment.insert(name, given.isEmpty() ? reports : given + ':' + reports);
    }
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + "/DomivoWebStub", arguments);
    // The first line names the address; a stand-in that ends instead says why.
    QByteArray line;
    while (!line.endsWith('\n') && process.waitForReadyRead(kStartMs))
        line += process.readLine();
    // A line ending in ":40123" gives 40123. No output, or a last part that is no number, gives 0
    // and counts as a failed start.
    port = line.trimmed().split(':').last().toInt();
    if (port <= 0) {
        process.waitForFinished(kStartMs);
        errorText = QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool WebStandIn::setScenario(const QByteArray& scenarioJson)
{
    const RawReply reply = rawExchange(url("/__ctl/scenario"), &scenarioJson);
    return reply.code == CURLE_OK && reply.status == 200;
}

bool WebStandIn::seedModel(const QString& title, const QString& symbolUrl, const QByteArray& zip,
                           const QByteArray& thumb0, const QByteArray& thumb1)
{
    // JSON strings cannot carry arbitrary bytes, hence Base64; an empty array becomes an empty
    // string.
    const QByteArray json = QJsonDocument(QJsonObject{{"title", title},
                                                      {"symbolUrl", symbolUrl},
                                                      {"zip", QString::fromLatin1(zip.toBase64())},
                                                      {"thumb0", QString::fromLatin1(thumb0.toBase64())},
                                                      {"thumb1", QString::fromLatin1(thumb1.toBase64())}})
                                .toJson(QJsonDocument::Compact);
    const RawReply reply = rawExchange(url("/__ctl/seed"), &json);
    return reply.code == CURLE_OK && reply.status == 200;
}

QString WebStandIn::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QString WebStandIn::url(const QString& path) const
{
    return QStringLiteral("http://") + host() + path;
}

QString WebStandIn::dataFolder() const
{
    return data;
}

QString WebStandIn::programFolder() const
{
    return folder.filePath("program");
}

QList<QJsonObject> WebStandIn::requests() const
{
    QList<QJsonObject> lines;
    QFile file(dataFolder() + "/requests.log");
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // The piece after the final newline is empty and skipped. A line that does not parse still
    // counts, as an empty object.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}
