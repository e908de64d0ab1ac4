#include "app/Startup.h"

#include "app/Domivo.h"
#include "app/QDomivoApp.h"
#include "app/Services.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "platform/CrashFilter.h"

#include <QDir>
#include <QTranslator>

namespace {
QString styleSheet()
{
    return QString::fromUtf8(readFileBytes(appFilePath("/data/style.css")))
           + QString::fromUtf8(readFileBytes(appFilePath("/data/propertycontrol.css")));
}
} // namespace

int runDomivo(int argc, char** argv)
{
    // The log lives in the state folder, so that folder comes before the first message.
    initAppDir();
    QDir(appFilePath("/")).mkdir(QStringLiteral("appState"));
    installCrashFilter();
    writeLog("app is start");

    QDomivoApp app(argc, argv);
    QTranslator translator;
    translator.load(QStringLiteral(":/qm/qt_zh_CN.qm"), QString(), QString(), QString());
    QDomivoApp::installTranslator(&translator);
    app.setStyleSheet(styleSheet());

    createServices();
    auto* window = new Domivo;
    window->show();
    window->closing.connect([&app] { app.stopTickTimer(); }, 0.5f);
    return QDomivoApp::exec();
}
