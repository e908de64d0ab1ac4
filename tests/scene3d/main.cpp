#include "document/home/DocumentRegistration.h"
#include "support/TestMain.h"

#if defined(__SANITIZE_ADDRESS__)
// Debian's Ogre 1.12 decodes images in its STBI codec with malloc and frees them in
// Ogre::Image with delete[]; the mismatch lies wholly inside the engine's libraries.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif

int main(int argc, char** argv)
{
    return runTests(argc, argv, registerDocumentClasses);
}
