#include "ServiceCleanup.h"
#include "app/Domivo.h"
#include "app/QDomivoApp.h"
#include "app/Startup.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/TempAppDir.h"
#include "web/QLoginWidget.h"
#include "widgets/IEditorApp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
Domivo* shownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Domivo*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}
} // namespace

TEST(OnLoginSucceeded, CreatesServicesShowsTheMainWindowAndClosesTheLogin)
{
    TempAppDir app;
    ServiceRegistry::instance()->reset();
    QDomivoApp& application = *QDomivoApp::single();
    QLoginWidget login;
    login.show();

    onLoginSucceeded(application, login);

    EXPECT_NE(IEditorApp::service(), nullptr);
    EXPECT_FALSE(login.isVisible());
    Domivo* window = shownMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Domivo"));

    // Closing the main window stops the tick for the rest of the run.
    EXPECT_TRUE(application.tickTimer()->isActive());
    window->close();
    // The design is taken down behind the hidden window, a slice a tick, before the tick stops.
    QDeadlineTimer deadline(60000);
    while (window->isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(application.tickTimer()->isActive());
    application.startTickTimer();
    delete window;
    endRegisteredServices();
    EXPECT_FALSE(fileExists(app.path("/appState/showAd_actionTime.dat"))) << "no ad named, no ad shown";
}

TEST(OnLoginSucceeded, AdOfTheLoginReplyGoesToTheOncePerDayPopup)
{
    TempAppDir app;
    ServiceRegistry::instance()->reset();
    QLoginWidget login;
    // Nothing listens on port 1: the picture never arrives, but the day's showing is used up.
    login.adImage = QStringLiteral("http://127.0.0.1:1/ad.png");
    login.adUrl = QStringLiteral("http://127.0.0.1:1/ad.htm");
    onLoginSucceeded(*QDomivoApp::single(), login);
    EXPECT_EQ(readFileBytes(app.path("/appState/showAd_actionTime.dat")).size(), 3);
    delete shownMainWindow();
    endRegisteredServices();
}
