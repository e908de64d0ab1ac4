/*
 * Puts the document classes and several foundation classes into one global class list, in a fixed
 * order, by using each class's ClassDefinition singleton once. The effect lies wholly in that
 * first use; nothing is returned or stored here. A definition joins the list whenever it is first
 * used, so the order below holds only if this runs before other code uses one of these
 * definitions.
 */
#include "document/DocumentRegistration.h"

#include "document/BezierCurveLine2d.h"
#include "document/EnvReflectMaterial.h"
#include "document/FbxObjectEntity.h"
#include "document/HomeArea.h"
#include "document/HomeAreaPoint.h"
#include "document/HomeCeiling.h"
#include "document/HomeCeilingShape.h"
#include "document/HomeDecorateLine.h"
#include "document/HomeDesignLayer.h"
#include "document/HomeDocument.h"
#include "document/HomeDoor.h"
#include "document/HomeEnv.h"
#include "document/HomeEnvCube.h"
#include "document/HomeLampLight.h"
#include "document/HomeLinePoint.h"
#include "document/HomeObject.h"
#include "document/HomePillar.h"
#include "document/HomePointLight.h"
#include "document/HomePowerBox.h"
#include "document/HomePowerLine.h"
#include "document/HomePowerPanel.h"
#include "document/HomeRule.h"
#include "document/HomeText.h"
#include "document/HomeWall.h"
#include "document/HomeWindow.h"
#include "document/RenderMaterial.h"
#include "document/RenderSetting.h"
#include "document/SymbolDefine.h"
#include "document/WallLink.h"

#include "foundation/HelpPage.h"
#include "foundation/PropertyConfig.h"
#include "foundation/RequestResult.h"
#include "foundation/TestPropEntity.h"

// A second call appends nothing, since each definition is then past its first use.
void registerDocumentClasses()
{
    // The order of the global class list; the first use of a definition appends it.
    ClassDefinition<BezierCurveLine2d>::instance();
    ClassDefinition<BezierCurvePoint2d>::instance();
    ClassDefinition<ClassPropertyConfig>::instance();
    // The order is not alphabetical: PropertyConfig precedes EnvReflectMaterial here, and WallLink
    // precedes HomeWindow further down, so sorting these lines would change the class list.
    ClassDefinition<PropertyConfig>::instance();
    ClassDefinition<EnvReflectMaterial>::instance();
    ClassDefinition<FbxObjectEntity>::instance();
    ClassDefinition<HomeArea>::instance();
    ClassDefinition<HomeAreaPoint>::instance();
    ClassDefinition<HomeCeiling>::instance();
    ClassDefinition<HomeCeilingRectangleShape>::instance();
    ClassDefinition<HomeDecorateLine>::instance();
    ClassDefinition<HomeDesignLayer>::instance();
    ClassDefinition<HomeDocument>::instance();
    ClassDefinition<HomeDoor>::instance();
    ClassDefinition<HomeEnv>::instance();
    ClassDefinition<HomeEnvCube>::instance();
    ClassDefinition<HomeLampLight>::instance();
    ClassDefinition<HomeObject>::instance();
    ClassDefinition<HomePillar>::instance();
    ClassDefinition<HomePointLight>::instance();
    ClassDefinition<HomePowerBox>::instance();
    ClassDefinition<HomePowerPanel>::instance();
    ClassDefinition<HomeRule>::instance();
    ClassDefinition<HomeText>::instance();
    ClassDefinition<HomeWall>::instance();
    ClassDefinition<WallLink>::instance();
    ClassDefinition<HomeWindow>::instance();
    ClassDefinition<SymbolDefine>::instance();
    // These two stand apart from the other Home classes; moving them up beside HomePowerBox would
    // push back the classes now in between.
    ClassDefinition<HomePowerLine>::instance();
    ClassDefinition<HomeLinePoint>::instance();
    ClassDefinition<TestPropEntity>::instance();
    ClassDefinition<HelpPage>::instance();
    ClassDefinition<RenderMaterial>::instance();
    ClassDefinition<RenderSetting>::instance();
    // A class added after this one leaves the earlier positions as they are, while one inserted
    // higher up moves each later class back by one.
    ClassDefinition<RequestResult>::instance();
}
