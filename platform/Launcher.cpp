#include "platform/Launcher.h"

#include "foundation/Files.h"

#include <QEventLoop>
#include <QProcess>

QString launcherPath()
{
    return appFilePath(QStringLiteral("/") + QString::fromLatin1(kLauncherName));
}

bool startLauncherWith(const QStringList& arguments)
{
    return QProcess::startDetached(launcherPath(), arguments);
}

LauncherUpdate runLauncherUpdate()
{
    QProcess launcher;
    // Its messages belong on the program's terminal; an unread pipe could also stall it.
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&launcher, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    launcher.start(launcherPath(), QStringList());
    if (!launcher.waitForStarted(-1))
        return LauncherUpdate::Failed;
    if (launcher.state() != QProcess::NotRunning)
        loop.exec();
    if (launcher.exitStatus() != QProcess::NormalExit)
        return LauncherUpdate::Failed;
    switch (launcher.exitCode()) {
    case kLauncherUpdateUnderWay:
        return LauncherUpdate::UnderWay;
    case kLauncherNothingUpdated:
        return LauncherUpdate::NothingUpdated;
    default:
        return LauncherUpdate::Failed;
    }
}
