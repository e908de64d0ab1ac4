#include "foundation/Files.h"

#include <QDir>
#include <QFileInfo>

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
    return programDir().absolutePath() + relativePath;
}
