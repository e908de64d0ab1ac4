#include "widgets/OpenWithShell.h"

#include <QProcess>
#include <QString>

void openWithShell(const std::string& target)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromLocal8Bit(target.c_str())});
}
