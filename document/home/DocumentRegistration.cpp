/*
 * Fills the global class list in a fixed sequence by asking for one class definition after
 * another. The calls are made for their side effect alone: the references they return are dropped,
 * and no object of these classes is made here. The list's order is the order of the calls only
 * while nothing has used one of the definitions earlier.
 */
#include "document/home/DocumentRegistration.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeDoor.h"
#include "document/environment/HomeEnv.h"
#include "document/environment/HomeEnvCube.h"
#include "document/contents/HomeLampLight.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "document/contents/HomeRule.h"
#include "document/contents/HomeText.h"
#include "document/walls/HomeWall.h"
#include "document/contents/HomeWindow.h"
#include "document/materials/RenderMaterial.h"
#include "document/environment/RenderSetting.h"
#include "document/symbols/SymbolDefine.h"
#include "document/walls/WallLink.h"

#include "foundation/HelpPage.h"
#include "foundation/PropertyConfig.h"
#include "foundation/RequestResult.h"
#include "foundation/TestPropEntity.h"

// A definition already in use keeps the place it took then: were HomeWall's asked for before this
// runs, it would stand ahead of BezierCurveLine2d's, and its call below would append nothing. For
// the same reason a second run adds no entries.
void registerDocumentClasses()
{
    // The order of the global class list; the first use of a definition appends it.
    ClassDefinition<BezierCurveLine2d>::instance();
    // This class has no include of its own above; its declaration arrives through one of the other
    // headers.
    ClassDefinition<BezierCurvePoint2d>::instance();
    ClassDefinition<ClassPropertyConfig>::instance();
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
    // The sequence is not alphabetical here or in the lines after it, so sorting the calls would
    // change the list's order.
    ClassDefinition<WallLink>::instance();
    ClassDefinition<HomeWindow>::instance();
    ClassDefinition<SymbolDefine>::instance();
    ClassDefinition<HomePowerLine>::instance();
    ClassDefinition<HomeLinePoint>::instance();
    ClassDefinition<TestPropEntity>::instance();
    ClassDefinition<HelpPage>::instance();
    ClassDefinition<RenderMaterial>::instance();
    ClassDefinition<RenderSetting>::instance();
    // A class added after this one leaves the places of the others as they are; put further up, it
    // would move each later one down by one.
    ClassDefinition<RequestResult>::instance();
}
