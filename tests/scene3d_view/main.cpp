/*
 * Runs the 3D view tests with the document classes registered, after keepGlDriverLoaded().
 */
#include "document/home/DocumentRegistration.h"
#include "support/KeepGlDriverLoaded.h"
#include "support/TestMain.h"

int main(int argc, char** argv)
{
    keepGlDriverLoaded();
    return runTests(argc, argv, registerDocumentClasses);
}
