#include "ServiceCleanup.h"
#include "app/Domivo.h"
#include "app/Services.h"
#include "foundation/DeferredCallQueue.h"
#include "document/home/HomeDocument.h"
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "plan2d/IViewService2D.h"
#include "ui_Domivo.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* const kChildVariable = "DOMIVO_MENU_SHOT_CHILD";

QString shotPath()
{
    return QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-menu-open.png");
}

void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// The picture is taken on a real X server (the suite's xvfb), so this test runs the one below
// in a child of this program on the X platform and checks what it left.
TEST(MenuScreenshot, ChineseMenuOpenUnderX)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    QFile::remove(shotPath());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(kChildVariable, "1");
    // The X platform plugin and its libraries keep blocks the leak checker cannot trace once
    // they are unloaded; our own code is leak-checked by the offscreen tests.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MenuScreenshotChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);

    const QImage image(shotPath());
    ASSERT_FALSE(image.isNull()) << shotPath().toStdString();
    EXPECT_GE(image.width(), 400);
}

TEST(MenuScreenshotChild, TakesThePicture)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "run by MenuScreenshot.ChineseMenuOpenUnderX";
    const QString shipped = QCoreApplication::applicationDirPath();
    TempAppDir appDir;
    if (!IViewService2D::service())
        createServices();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/qm/qt_zh_CN.qm")));
    QApplication::installTranslator(&translator);
    qApp->setStyleSheet(QString::fromUtf8(readFileBytes(shipped + "/data/style.css")
                                          + readFileBytes(shipped + "/data/propertycontrol.css")));

    auto window = std::make_unique<Domivo>();
    // Another test looks for the running program's window by its title on the same X server.
    window->setWindowTitle(QStringLiteral("Domivo menu picture"));
    window->setGeometry(0, 0, 900, 600);
    window->show();
    DeferredCallQueue::run();
    runEventsFor(300);

    QMenu* menu = window->mainMenu();
    menu->popup(window->form()->appButton->mapToGlobal(QPoint(0, window->form()->appButton->height())));
    runEventsFor(300);
    // The file menu opens as the keyboard would open it.
    menu->setActiveAction(window->fileMenu()->menuAction());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &right);
    runEventsFor(500);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(window->fileMenu()->isVisible());

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 900, 600);
    ASSERT_TRUE(shot.save(shotPath()));
    menu->hide();
    window.reset();
    HomeDocument::current()->clear();
    endRegisteredServices();
}
