/*
 * Hands the run to runTests with a callback that sets up the shell resources and registers the
 * document, foundation, plan and interface classes.
 */
#include "support/TestMain.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/FoundationClasses.h"
#include "plan2d/PlanItemRegistration.h"
#include "ui/InterfaceRegistration.h"
#include "widgets/ShellResources.h"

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
