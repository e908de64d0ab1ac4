#include "support/TestMain.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/FoundationClasses.h"
#include "web/HttpTransport.h"

int main(int argc, char** argv)
{
    initHttp();
    return runTests(argc, argv, [] {
        registerFoundationClasses();
        registerDocumentClasses();
    });
}
