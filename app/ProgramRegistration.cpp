/*
 * Calls the registration functions of six parts of the program in a fixed order, foundation
 * classes first and lighting objects last, and keeps no state itself.
 */
#include "app/ProgramRegistration.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/FoundationClasses.h"
#include "plan2d/PlanItemRegistration.h"
#include "scene3d/lights/LightingObjectCreators.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "ui/InterfaceRegistration.h"

void registerProgramClasses()
{
    registerFoundationClasses();
    registerDocumentClasses();
    registerPlanItems();
    registerInterfacePanels();
    registerScene3dObjects();
    registerLightingObjects();
}
