#include "CommandSamples.h"
#include "ReflectionSamples.h"
#include "support/TestMain.h"

#include "foundation/FoundationClasses.h"

int main(int argc, char** argv)
{
    return runTests(argc, argv, [] {
        registerFoundationClasses();
        registerReflectionSamples();
        registerCommandSamples();
    });
}
