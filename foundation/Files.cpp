#include "foundation/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Not waiting, a pipe opens at once, writer or not, and is then told apart.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(QStringLiteral("not a regular file"));
    }
    // Reading a regular file never waits; whoever reads it next expects the usual blocking reads.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly | mode, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(file.errorString());
    }
    return true;
}

QByteArray readFileBytes(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, path))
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
