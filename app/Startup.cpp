#include "app/Startup.h"

#include "app/Domivo.h"
#include "app/ProgramRegistration.h"
#include "app/QDomivoApp.h"
#include "app/Services.h"
#include "app/UpdateCheck.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "platform/CrashFilter.h"
#include "platform/PrimaryDisplay.h"
#include "render/engine/DeviceCheck.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/tools/CameraHandler.h"
#include "ui/GraphicsDeviceCheck.h"
#include "web/HttpTransport.h"
#include "web/QLoginWidget.h"
#include "web/SharedModelActions.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/ShellResources.h"

#include <QDir>
#include <QTextCodec>
#include <QTranslator>

namespace {
void centreOnPrimaryDisplay(QWidget& window)
{
    const QRect display = primaryDisplayRect();
    window.move(display.x() + (display.width() - window.width()) / 2,
                display.y() + (display.height() - window.height()) / 2);
}
} // namespace

void onLoginSucceeded(QDomivoApp& app, QLoginWidget& login)
{
    createServices();
    auto* window = new Domivo;
    window->show();
    // Without a window manager nothing else gives it the keyboard: the keys would go nowhere
    // until a click in it.
    window->activateWindow();
    window->closing.connect([&app] { app.stopTickTimer(); }, 0.5f);
    login.close();
    if (!login.adImage.isEmpty())
        login.showAdWidget(login.adImage, login.adUrl);
}

int runDomivo(int argc, char** argv)
{
    initHttp();
    // File names and the web layer's 8-bit texts are UTF-8 whatever locale the session has
    // (a "C" locale would turn every Chinese folder name into question marks).
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The log lives in the state folder, so the folder comes before the first message; the
    // crash filter works out its paths from the program directory.
    initAppDir();
    QDir(appFilePath("/")).mkdir(QStringLiteral("appState"));
    removeLeftoverShareFiles();
    installCrashFilter();
    writeLog("app is start");
    registerProgramClasses();

    QDomivoApp app(argc, argv);
    return runShell(app);
}

int runShell(QDomivoApp& app)
{
    initShellResources();
    QTranslator translator;
    translator.load(QStringLiteral(":/qm/qt_zh_CN.qm"), QString(), QString(), QString());
    QDomivoApp::installTranslator(&translator);
    applyAppStyle(app);

    // The launcher is updating the program; the program must be gone for that.
    if (!checkForUpdate())
        return 0;

    // The engine root and scene manager; the render window comes with the first 3D view.
    RenderEngine::instance();
    setDeviceInvalidCheck(isDeviceInvalid);
    IView3DService::setCameraHandlerCreator(createCameraHandler);

    auto* login = new QLoginWidget;
    login->show();
    centreOnPrimaryDisplay(*login);
    login->successCallback = [&app, login] { onLoginSucceeded(app, *login); };
    login->requestLoginQr();
    const int result = QDomivoApp::exec();
    RenderEngine::instance()->shutdown();
    return result;
}
