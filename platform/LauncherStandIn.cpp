#include "platform/LauncherStandIn.h"

#include "platform/NoteBox.h"

#include <QString>

void tellNoUpdateSource()
{
    showNoteBox(QStringLiteral("检查新版本"), QStringLiteral("未配置更新来源，无法下载新版本，本次不更新。"));
}
