/*
 * Settles the host once per run, under a mutex shared by reader and setter, and builds the site
 * and service URLs from it.
 */
#include "web/WebHost.h"

#include "foundation/Files.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex hostMutex;
bool hostDecided = false;
QString host;

} // namespace

QString readWebHost()
{
    const QString text = QString::fromUtf8(readFileBytes(appFilePath("/appState/webhost.txt")));
    // Trimming also removes the carriage return that a file with Windows line ends leaves on the
    // line.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return firstLine.isEmpty() ? QStringLiteral(HOMEDESIGN_WEB_HOST) : firstLine;
}

QString webHost()
{
    // The worker thread of the model browser asks too, so the first decision is guarded.
    QMutexLocker lock(&hostMutex);
    if (!hostDecided) {
        host = readWebHost();
        hostDecided = true;
    }
    return host;
}

void setWebHost(const QString& newHost)
{
    QMutexLocker lock(&hostMutex);
    host = newHost;
    // Set before the first webHost call, this keeps the file from replacing the new host.
    hostDecided = true;
}

QString webSiteUrl()
{
    return QStringLiteral("http://") + webHost();
}

QString webServiceUrl(const QString& path)
{
    return webSiteUrl() + QStringLiteral("/v2") + path;
}
