#include "app/QDomivoApp.h"
#include "document/home/DocumentRegistration.h"
#include "foundation/Files.h"
#include "foundation/FoundationClasses.h"

#include <gtest/gtest.h>

// The shell's tests run inside the program's own application object, tick and all.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QDomivoApp app(argc, argv);
    initAppDir();
    registerFoundationClasses();
    registerDocumentClasses();
    return RUN_ALL_TESTS();
}
