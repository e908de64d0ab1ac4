// Tells the user that the program has crashed. The crashed process cannot show a window
// from its signal handler, so the crash filter starts this program instead.
#include "platform/NoteBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    showNoteBox(QStringLiteral("提示"), QStringLiteral("程序崩溃了，即将将上传崩溃数据，供技术人员分析！"));
    return 0;
}
