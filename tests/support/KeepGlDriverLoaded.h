#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

// Mesa's software driver keeps blocks in its own globals and is unloaded with the last GL
// context; once unmapped, those blocks look leaked to the leak checker. Kept loaded, they stay
// reachable. Only the sanitizer build needs it.
inline void keepGlDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
}
