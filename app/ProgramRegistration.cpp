#include "app/ProgramRegistration.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/FoundationClasses.h"
#include "plan2d/PlanItemRegistration.h"
#include "scene3d/Building3dObjects.h"
#include "ui/InterfaceRegistration.h"

void registerProgramClasses()
{
    registerFoundationClasses();
    registerDocumentClasses();
    registerPlanItems();
    registerBuilding3dObjects();
    registerInterfacePanels();
}
