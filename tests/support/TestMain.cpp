#include "support/TestMain.h"

#include "foundation/Files.h"

#include <QApplication>
#include <gtest/gtest.h>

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
