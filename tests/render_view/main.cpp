#include "support/EngineAsanOptions.h"
#include "support/TestMain.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

int main(int argc, char** argv)
{
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software driver keeps blocks in its own globals and is unloaded with the last GL
    // context; once unmapped, those blocks look leaked. Kept loaded, they stay reachable.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
    return runTests(argc, argv, nullptr);
}
