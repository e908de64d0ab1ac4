#include "document/DocumentRegistration.h"

#include "document/EnvReflectMaterial.h"
#include "document/HomeEnv.h"
#include "document/HomeEnvCube.h"
#include "document/RenderMaterial.h"
#include "document/SymbolDefine.h"

void registerDocumentClasses()
{
    ClassDefinition<EnvReflectMaterial>::instance();
    ClassDefinition<HomeEnv>::instance();
    ClassDefinition<HomeEnvCube>::instance();
    ClassDefinition<RenderMaterial>::instance();
    ClassDefinition<SymbolDefine>::instance();
}
