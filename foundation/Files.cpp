#include "foundation/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QDir& programDir()
{
    static QDir dir;
    return dir;
}
} // namespace

void initAppDir()
{
    // On Linux the running program's path is the target of /proc/self/exe.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    setAppDir(QFileInfo(exe).absolutePath());
}

void setAppDir(const QString& path)
{
    programDir() = QDir(path);
}

QString appFilePath(const char* relativePath)
{
    return appFilePath(QString::fromLocal8Bit(relativePath));
}

QString appFilePath(const QString& relativePath)
{
    // Callers name the state folder both "/appState/" and "/appstate/"; on a file system that
    // tells case apart both must land in the one folder that start-up creates.
    static const QString lowerState = QStringLiteral("/appstate/");
    if (relativePath.startsWith(lowerState))
        return programDir().absolutePath() + QStringLiteral("/appState/") + relativePath.mid(lowerState.size());
    return programDir().absolutePath() + relativePath;
}

std::string appFilePathLocal8(const char* relativePath)
{
    return appFilePath(relativePath).toLocal8Bit().toStdString();
}

std::string appFilePathStd(const char* relativePath)
{
    return appFilePathLocal8(relativePath);
}

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

QByteArray readFileBytes(const QString& path)
{
    // A named pipe would block the open until a writer comes; a device may never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFileBytes(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file);
}

bool commitWhole(QSaveFile& file)
{
    if (!file.isOpen())
        return false;
    if (!file.flush())
        file.cancelWriting();
    return file.commit();
}
