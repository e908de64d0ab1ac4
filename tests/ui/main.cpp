#include "support/TestMain.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/FoundationClasses.h"
#include "plan2d/PlanItemRegistration.h"
#include "ui/InterfaceRegistration.h"
#include "widgets/ShellResources.h"

#if defined(__SANITIZE_ADDRESS__)
// The texture thumbnails decode through Debian's Ogre 1.12 STBI codec, which allocates with
// malloc what Ogre::Image frees with delete[]; the mismatch lies wholly inside the engine.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif

int main(int argc, char** argv)
{
    return runTests(argc, argv, [] {
        initShellResources();
        registerDocumentClasses();
        registerFoundationClasses();
        registerPlanItems();
        registerInterfacePanels();
    });
}
