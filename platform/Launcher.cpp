#include "platform/Launcher.h"

#include "foundation/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString launcherPath()
{
    const QFileInfo local(QDir::current(), QString::fromLatin1(kLauncherName));
    if (local.isFile() && local.isExecutable())
        return local.absoluteFilePath();
    return appFilePath(QStringLiteral("/") + QString::fromLatin1(kLauncherName));
}

bool startLauncherWith(const QStringList& arguments)
{
    return QProcess::startDetached(launcherPath(), arguments);
}
