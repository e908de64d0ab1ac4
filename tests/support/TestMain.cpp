#include "support/TestMain.h"

#include "foundation/Files.h"

#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Qt 5's offscreen platform never frees its screen and cursor; without frame pointers in
// Qt the leak stacks end inside these Qt functions. Our own leaks are still reported,
// since their direct allocation stacks start in our code. UBSan keeps a small cache of its own
// once the engine's plugins are loaded; that stack starts inside the sanitizer runtime.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libubsan.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QPlatformCursor::QPlatformCursor\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n"
           // The X platform's accessibility bus, started by Qt for windows the GL tests show.
           "leak:libdbus-1.so\n";
}
#endif

int runTests(int argc, char** argv, const std::function<void()>& registrations)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    initAppDir();
    if (registrations)
        registrations();
    return RUN_ALL_TESTS();
}
