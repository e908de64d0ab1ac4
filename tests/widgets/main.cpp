/*
 * Runs the widget tests, handing runTests the set-up of the shell's resources.
 */
#include "support/TestMain.h"

#include "widgets/ShellResources.h"

int main(int argc, char** argv)
{
    return runTests(argc, argv, [] { initShellResources(); });
}
