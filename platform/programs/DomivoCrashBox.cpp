// Tells the user that the program has crashed. The crashed process cannot show a window
// from its signal handler, so the crash filter starts this program instead.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("提示"),
                             QStringLiteral("程序崩溃了，即将将上传崩溃数据，供技术人员分析！"), QMessageBox::Ok);
    return 0;
}
