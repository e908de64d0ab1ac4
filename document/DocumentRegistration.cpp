#include "document/DocumentRegistration.h"

#include "document/EnvReflectMaterial.h"
#include "document/HomeDesignLayer.h"
#include "document/HomeDoor.h"
#include "document/HomeEnv.h"
#include "document/HomeEnvCube.h"
#include "document/HomeLinePoint.h"
#include "document/HomePowerBox.h"
#include "document/HomePowerLine.h"
#include "document/HomePowerPanel.h"
#include "document/HomeWall.h"
#include "document/HomeWindow.h"
#include "document/RenderMaterial.h"
#include "document/RenderSetting.h"
#include "document/SymbolDefine.h"
#include "document/WallLink.h"

void registerDocumentClasses()
{
    ClassDefinition<EnvReflectMaterial>::instance();
    ClassDefinition<HomeDesignLayer>::instance();
    ClassDefinition<HomeEnv>::instance();
    ClassDefinition<HomeEnvCube>::instance();
    ClassDefinition<RenderMaterial>::instance();
    ClassDefinition<SymbolDefine>::instance();
    ClassDefinition<HomeWall>::instance();
    ClassDefinition<WallLink>::instance();
    ClassDefinition<HomeDoor>::instance();
    ClassDefinition<HomeWindow>::instance();
    ClassDefinition<HomePowerBox>::instance();
    ClassDefinition<HomePowerPanel>::instance();
    ClassDefinition<HomeLinePoint>::instance();
    ClassDefinition<HomePowerLine>::instance();
    ClassDefinition<RenderSetting>::instance();
}
