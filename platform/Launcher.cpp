#include "platform/Launcher.h"

#include "foundation/Files.h"

#include <QProcess>

QString launcherPath()
{
    return appFilePath(QStringLiteral("/") + QString::fromLatin1(kLauncherName));
}

bool startLauncherWith(const QStringList& arguments)
{
    return QProcess::startDetached(launcherPath(), arguments);
}
