#include "platform/LauncherStandIn.h"

#include <QMessageBox>

void tellNoUpdateSource()
{
    QMessageBox::information(nullptr, QStringLiteral("检查新版本"),
                             QStringLiteral("未配置更新来源，无法下载新版本，本次不更新。"), QMessageBox::Ok);
}
