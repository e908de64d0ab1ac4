/*
 * Runs these tests with the document classes registered by the shared runner.
 */
#include "document/home/DocumentRegistration.h"
#include "support/TestMain.h"

int main(int argc, char** argv)
{
    return runTests(argc, argv, registerDocumentClasses);
}
