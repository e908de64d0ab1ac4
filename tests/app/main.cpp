#include "app/ProgramRegistration.h"
#include "app/QDomivoApp.h"
#include "foundation/Files.h"
#include "widgets/ShellResources.h"

#include <QTextCodec>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The shared test entry holds the leak suppressions for Qt's offscreen platform; this program
// has its own entry, so it names them to have them linked in.
extern "C" const char* __lsan_default_suppressions();
__attribute__((used)) static const char* (*const kLeakSuppressions)() = &__lsan_default_suppressions;
#endif

// The shell's tests run inside the program's own application object, tick and all.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // As the program does: file names are UTF-8 under any locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QDomivoApp app(argc, argv);
    initAppDir();
    registerProgramClasses();
    initShellResources();
    return RUN_ALL_TESTS();
}
