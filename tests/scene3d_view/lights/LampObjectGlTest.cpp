/*
 * Builds spot and point lamps with their 3D objects, changes the lamps and reads back what reaches
 * the render engine: the cone or light, its place in the engine's lists and the tint of the bulb
 * parts. Changes go through plain setters or through edit, which also pushes an undo command, so
 * tests can step back and forth with commands.undo and redo. A lamp shines while it is both alive
 * and switched on, and the bulb's tint follows the switch, the colour and the brightness.
 */
#include "scene3d_view/FurnitureFixture.h"

#include "document/contents/CustomModelCommand.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/PropertyModifyCommand.h"
#include "foundation/Rotate3DCommand.h"
#include "render/engine/PointLightShadow.h"
#include "render/lights/SpotLightVolume.h"
#include "render/materials/EntityColour.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/lights/LampLight3dObject.h"
#include "scene3d/lights/LightingObjectCreators.h"
#include "scene3d/lights/PointLight3dObject.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <functional>

namespace {

using Ogre::ColourValue;
using Ogre::Vector3;

// The tint of a bulb that is off, and also the base to which lampGlow adds the light of one that
// is on.
const ColourValue kDark(0.1f, 0.1f, 0.1f, 1.0f);

class LampObjectGlTest : public FurnitureFixture
{
protected:
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        registerLightingObjects();
    }

    // The entity joins the document before its 3D object is made. With build false the object is
    // left without initialise, so it has no light yet; the caller may build it later or let it end
    // unbuilt.
    template <class Entity, class Object> Object* add(Entity* entity, bool build = true)
    {
        HomeDocument::current()->addEntity(entity);
        auto* object = static_cast<Object*>(ObjectBase3d::create(entity));
        if (build)
            object->initialise();
        return object;
    }
    // The default argument is evaluated at every call, so each call without a lamp makes a new
    // one.
    LampLight3dObject* addLamp(HomeLampLight* lamp = new HomeLampLight, bool build = true)
    {
        return add<HomeLampLight, LampLight3dObject>(lamp, build);
    }
    PointLight3dObject* addPointLamp(HomePointLight* lamp = new HomePointLight, bool build = true)
    {
        return add<HomePointLight, PointLight3dObject>(lamp, build);
    }

    // Sets a field through the undo list, as the property panels do.
    template <class V> void edit(EntityBase* entity, const char* field, const V& value)
    {
        // The command is pushed before the write so that it can hold the old value for undo.
        // Pushed afterwards, it would find the new value in the field.
        commands.push(new PropertyModifyCommand(entity, field));
        entity->classDefinition()->findField(field)->value<V>(entity) = value;
        // Writing through the field reference tells nobody, so the signal is emitted by hand; the
        // 3D object learns of the change from it.
        entity->fieldChanged.emit(entity->classDefinition()->findField(field), entity);
    }

    // The colours the bulb parts (those of self-luminous materials) are tinted with.
    static std::vector<ColourValue> bulbColours(ObjectBase3d* object)
    {
        std::vector<ColourValue> colours;
        for (const auto& [material, binding] : object->bindings()) {
            if (!material->isSelfLuminous())
                continue;
            for (Ogre::SubEntity* part : binding->parts) {
                // The tint is read from the first sub-entity of the part's entity, not from the
                // part itself. Two bulb parts in one entity therefore give the same colour twice.
                const Ogre::Vector4 c = part->getParent()->getSubEntity(0)->getCustomParameter(EntityColourParameter);
                colours.emplace_back(c.x, c.y, c.z, c.w);
            }
        }
        return colours;
    }
    static void expectBulbs(ObjectBase3d* object, const ColourValue& colour, const char* what)
    {
        const std::vector<ColourValue> colours = bulbColours(object);
        // Without a bulb part the loop below would check nothing and pass. The assertion leaves
        // just this helper, not the calling test.
        ASSERT_FALSE(colours.empty()) << what;
        for (const ColourValue& c : colours) {
            EXPECT_NEAR(c.r, colour.r, 1e-5f) << what;
            EXPECT_NEAR(c.g, colour.g, 1e-5f) << what;
            EXPECT_NEAR(c.b, colour.b, 1e-5f) << what;
            EXPECT_NEAR(c.a, colour.a, 1e-5f) << what;
        }
    }
    static ColourValue lampGlow(const QColor& c, float brightness)
    {
        // Alpha is scaled and added like the other channels, and expectBulbs compares it too.
        // Opaque red at brightness 3 gives 3 * 1.1 + 0.1 = 3.4 in red, 0.1 in green and blue, and
        // 3.3 + 1 = 4.3 in alpha.
        return toColour(c) * brightness * 1.1f + kDark;
    }
    static ColourValue toColour(const QColor& c) { return ColourValue(c.redF(), c.greenF(), c.blueF(), c.alphaF()); }

    bool hasSpot(SpotLightVolume* spot) const
    {
        // Addresses are compared and the spot is not read, so a test may still ask with a pointer
        // whose lamp has ended.
        const auto& all = RenderEngine::instance()->spotLights();
        return std::find(all.begin(), all.end(), spot) != all.end();
    }
    bool hasPointLight(Ogre::Light* light) const
    {
        // The engine lists shadow records, not lights, so the light is found through its record;
        // here too only its address is used.
        for (PointLightShadow* record : RenderEngine::instance()->pointLights())
            if (record->light() == light)
                return true;
        return false;
    }
};

TEST_F(LampObjectGlTest, ANewSpotLampHasTheDefaultConePointingDown)
{
    auto* entity = new HomeLampLight;
    entity->setPosition3d(Vector3(1, 2, 2.8f));
    LampLight3dObject* lamp = addLamp(entity);
    SpotLightVolume* spot = lamp->spotLight();
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(hasSpot(spot));
    EXPECT_FLOAT_EQ(spot->range, 2.5f);
    EXPECT_FLOAT_EQ(spot->innerAngle, 40.0f);
    // The outer angle is the inner one plus the widening on both sides, so 60 here means a
    // widening of 10.
    EXPECT_FLOAT_EQ(spot->outerAngle, 60.0f);
    // The alpha of the colour carries half the brightness: 0.5 for the default of 1.
    EXPECT_FLOAT_EQ(spot->colour.a, 0.5f);
    EXPECT_TRUE(spot->enabled);
    EXPECT_LT(spot->direction.distance(Vector3(0, 0, -1)), 1e-6f);
    EXPECT_EQ(spot->position, Vector3(1, 2, 2.8f));
    // The record starts pointing down too: the first placement builds the cone all the same.
    EXPECT_NE(spot->volumeEntity, nullptr);
    EXPECT_EQ(probeMask(lamp->sceneNode()), LampLight3dObject::ProbeMask);
    EXPECT_EQ(lamp->modelPath(), "/facility3d/splight/metascene.xml");
    ASSERT_FALSE(lamp->entities().empty());
    // The fitting surrounds the light, so casting shadows would darken what the lamp should light.
    for (Ogre::Entity* e : lamp->entities())
        EXPECT_FALSE(e->getCastShadows()) << "a fitting never shadows its own light";
    expectBulbs(lamp, lampGlow(entity->color(), 1.0f), "on");
}

TEST_F(LampObjectGlTest, SpotFieldsChangeTheConeOnlyWhereTheyShould)
{
    auto* entity = new HomeLampLight;
    LampLight3dObject* lamp = addLamp(entity);
    SpotLightVolume* spot = lamp->spotLight();
    // The cases run in order and build on each other: each expects the angles and range left by
    // those before it. The last member tells whether the edit must replace the cone's mesh.
    struct Case
    {
        const char* what;
        std::function<void()> edit;
        float range, inner, outer;
        bool rebuilt;
    };
    // A widening of 15 gives 40 + 2 * 15 = 70, and an inner angle of 30 after it gives 30 + 30 =
    // 60. Values of zero or below reach the entity's field but not the cone, which keeps its last
    // valid shape. Colour, brightness and moves leave the mesh alone, while a rotation replaces
    // it.
    const Case cases[] = {
        {"outer widening 15", [&] { edit(entity, "outerAngleAdd", 15.0f); }, 2.5f, 40, 70, true},
        {"inner 30 after it", [&] { edit(entity, "innerAngle", 30.0f); }, 2.5f, 30, 60, true},
        {"range 4", [&] { edit(entity, "range", 4.0f); }, 4, 30, 60, true},
        {"range 0", [&] { edit(entity, "range", 0.0f); }, 4, 30, 60, false},
        {"range below 0", [&] { edit(entity, "range", -1.0f); }, 4, 30, 60, false},
        {"inner 0", [&] { edit(entity, "innerAngle", 0.0f); }, 4, 30, 60, false},
        {"widening below 0", [&] { edit(entity, "outerAngleAdd", -5.0f); }, 4, 30, 60, false},
        {"colour", [&] { edit(entity, "color", QColor(255, 0, 0)); }, 4, 30, 60, false},
        {"brightness", [&] { edit(entity, "brightness", 3.0f); }, 4, 30, 60, false},
        {"move", [&] { entity->setPosition3d(Vector3(2, 1, 2.5f)); }, 4, 30, 60, false},
        {"rotation",
         [&] {
             // The command gets the orientation from before the change, so it has to be made
             // before setOrientation.
             commands.push(new Rotate3DCommand(entity, entity, entity->orientation()));
             entity->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Vector3::UNIT_X));
         },
         4, 30, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holding the old mesh keeps its address in use, so a rebuilt one cannot land on the same
        // address and pass for unchanged.
        const Ogre::MeshPtr volume = spot->volumeMesh;
        c.edit();
        EXPECT_FLOAT_EQ(spot->range, c.range);
        EXPECT_FLOAT_EQ(spot->innerAngle, c.inner);
        EXPECT_FLOAT_EQ(spot->outerAngle, c.outer);
        EXPECT_EQ(spot->volumeMesh != volume, c.rebuilt);
    }
    // Brightness 3 gives an alpha of 1.5, and the rejected edits in between have left no trace in
    // the colour.
    EXPECT_EQ(spot->colour, ColourValue(1, 0, 0, 1.5f));
    EXPECT_EQ(spot->position, Vector3(2, 1, 2.5f));
    // Turning (0, 0, -1) by 30 degrees about x gives (0, 0.5, -0.866).
    const Vector3 tilted = Ogre::Quaternion(Ogre::Degree(30), Vector3::UNIT_X) * Vector3::NEGATIVE_UNIT_Z;
    EXPECT_LT(spot->direction.distance(tilted), 1e-5f);
    expectBulbs(lamp, lampGlow(QColor(255, 0, 0), 3.0f), "red, bright");
}

TEST_F(LampObjectGlTest, LightsShineOnlyWhileAliveAndSwitchedOn)
{
    auto* spotEntity = new HomeLampLight;
    auto* pointEntity = new HomePointLight;
    LampLight3dObject* lamp = addLamp(spotEntity);
    PointLight3dObject* point = addPointLamp(pointEntity);
    // Reads both lamps at once, the spot's enabled flag first and the point light's visibility
    // second.
    const auto lit = [&] { return std::make_pair(lamp->spotLight()->enabled, point->light()->getVisible()); };
    using Lit = std::pair<bool, bool>;
    ASSERT_EQ(lit(), Lit(true, true));

    spotEntity->setClosed(true);
    pointEntity->setClosed(true);
    EXPECT_EQ(lit(), Lit(false, false));
    expectBulbs(lamp, kDark, "spot off");
    expectBulbs(point, kDark, "point off");
    // Colour and brightness while off keep the bulbs dark and the lights out.
    edit(spotEntity, "color", QColor(0, 0, 255));
    edit(pointEntity, "brightness", 4.0f);
    EXPECT_EQ(lit(), Lit(false, false));
    expectBulbs(lamp, kDark, "spot recoloured while off");
    expectBulbs(point, kDark, "point brightened while off");

    // Deleting and undoing a lamp that is off leaves it off.
    for (HomeEntityBase* e : std::vector<HomeEntityBase*>{spotEntity, pointEntity}) {
        // The pushed command stands for a deletion and the test itself does the first setAlive.
        // From then on undo revives the lamp and redo deletes it again.
        commands.push(new CreateEntityCommand(e, true));
        e->setAlive(false);
    }
    EXPECT_EQ(lit(), Lit(false, false));
    // Two undos take back the two deletions; the colour and brightness edits lie deeper in the
    // list and stay.
    commands.undo();
    commands.undo();
    EXPECT_EQ(lit(), Lit(false, false));

    // Switched on while deleted: still out until the deletion is undone.
    commands.redo();
    commands.redo();
    // The switch is set without a command, so the undos below bring back life alone and the lamps
    // come on with it.
    spotEntity->setClosed(false);
    pointEntity->setClosed(false);
    EXPECT_EQ(lit(), Lit(false, false));
    commands.undo();
    commands.undo();
    EXPECT_EQ(lit(), Lit(true, true));
    expectBulbs(lamp, lampGlow(QColor(0, 0, 255), 1.0f), "spot back on");
    expectBulbs(point, lampGlow(pointEntity->color(), 4.0f), "point back on");
    // Brightness 4 was set while the lamp was off and shows now: half of it is the alpha of 2.
    EXPECT_EQ(point->light()->getDiffuseColour(), ColourValue(1.0f, 206 / 255.0f, 101 / 255.0f, 2.0f));
}

// The lamps die between the making of their 3D objects and initialise, so building has to take up
// the alive state as it finds it instead of waiting for a change.
TEST_F(LampObjectGlTest, ALampDeletedBeforeTheViewWasShownStaysDark)
{
    auto* spotEntity = new HomeLampLight;
    auto* pointEntity = new HomePointLight;
    LampLight3dObject* lamp = addLamp(spotEntity, false);
    PointLight3dObject* point = addPointLamp(pointEntity, false);
    spotEntity->setAlive(false);
    pointEntity->setAlive(false);
    lamp->initialise();
    point->initialise();
    EXPECT_FALSE(lamp->spotLight()->enabled);
    EXPECT_FALSE(point->light()->getVisible());
    // Nor does a colour change bring it back.
    edit(spotEntity, "color", QColor(0, 255, 0));
    edit(pointEntity, "color", QColor(0, 255, 0));
    EXPECT_FALSE(lamp->spotLight()->enabled);
    EXPECT_FALSE(point->light()->getVisible());
}

TEST_F(LampObjectGlTest, PointLightSitsAtTheOffsetInWorldAxesWithItsRange)
{
    auto* entity = new HomePointLight;
    // Written before the 3D object is made, so no signal is needed for the light to start at the
    // offset.
    entity->classDefinition()->findField("lightOffset")->value<Vector3>(entity) = Vector3(0, 0, -0.1f);
    entity->setPosition3d(Vector3(1, -2, 2.8f));
    PointLight3dObject* point = addPointLamp(entity);
    Ogre::Light* light = point->light();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(hasPointLight(light));
    EXPECT_EQ(probeMask(point->sceneNode()), PointLight3dObject::ProbeMask);
    EXPECT_TRUE(point->unifiedMaterial().isEmpty());
    EXPECT_FLOAT_EQ(light->getAttenuationRange(), 5.0f);
    // Ogre sets range, constant, linear and quadratic terms in one call, so a range edit has to
    // hand the others back unchanged. They are kept here for that comparison.
    const float constant = light->getAttenuationConstant();
    const float quadric = light->getAttenuationQuadric();

    for (const Ogre::Quaternion& q : {Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_X),
                                      Ogre::Quaternion(Ogre::Degree(45), Vector3::UNIT_Z)}) {
        commands.push(new Rotate3DCommand(entity, entity, entity->orientation()));
        entity->setOrientation(q);
        // The offset is added in world axes: 2.8 - 0.1 = 2.7 whatever the rotation. Had it turned
        // with the lamp, 90 degrees about x would put the light at (1, -1.9, 2.8).
        EXPECT_LT(light->getDerivedPosition().distance(Vector3(1, -2, 2.7f)), 1e-5f);
    }
    entity->setPosition3d(Vector3(0, 0, 2.5f));
    EXPECT_LT(light->getDerivedPosition().distance(Vector3(0, 0, 2.4f)), 1e-5f);

    edit(entity, "range", 7.5f);
    EXPECT_FLOAT_EQ(light->getAttenuationRange(), 7.5f);
    EXPECT_FLOAT_EQ(light->getAttenuationConstant(), constant);
    EXPECT_FLOAT_EQ(light->getAttenuationQuadric(), quadric);
    for (Ogre::Entity* e : point->entities())
        EXPECT_FALSE(e->getCastShadows());
}

TEST_F(LampObjectGlTest, ABulbMaterialMadeSelfLuminousOrNotTakesTheGlowOrWhite)
{
    auto* entity = new HomePointLight;
    entity->classDefinition()->findField("color")->value<QColor>(entity) = QColor(255, 0, 0);
    PointLight3dObject* point = addPointLamp(entity);
    // Any material that is not self-luminous will do; with several, the last one found is used.
    RenderMaterial* shade = nullptr;
    for (const auto& [material, binding] : point->bindings())
        if (!material->isSelfLuminous())
            shade = material;
    ASSERT_NE(shade, nullptr);
    // The entity is taken before the edit and read after it, so both changes must retint the
    // existing entity and not replace it.
    Ogre::Entity* shadeEntity = point->bindings().at(shade)->parts.front()->getParent();
    ClassDefinitionBase::Field* luminous = shade->classDefinition()->findField("isSelfLuminous");

    edit(shade, "isSelfLuminous", true);
    const Ogre::Vector4 glow = shadeEntity->getSubEntity(0)->getCustomParameter(EntityColourParameter);
    // The part takes the glow of its lamp, here 1.1 + 0.1 = 1.2 in red and 0.1 in green and blue.
    EXPECT_EQ(ColourValue(glow.x, glow.y, glow.z, glow.w), lampGlow(QColor(255, 0, 0), 1.0f));
    commands.undo();
    // Makes sure that undo really took the flag back before the tint is judged.
    ASSERT_FALSE(luminous->value<bool>(shade));
    const Ogre::Vector4 white = shadeEntity->getSubEntity(0)->getCustomParameter(EntityColourParameter);
    EXPECT_EQ(ColourValue(white.x, white.y, white.z, white.w), ColourValue::White);
}

// The lamps are switched off before their model changes, so the bulbs that undo brings back have
// missed that signal. Loading a fitting must itself apply the tint and the shadow setting.
TEST_F(LampObjectGlTest, AReloadedFittingShowsTheLampsStateOnItsNewBulb)
{
    auto* spotEntity = new HomeLampLight;
    auto* pointEntity = new HomePointLight;
    LampLight3dObject* lamp = addLamp(spotEntity);
    PointLight3dObject* point = addPointLamp(pointEntity);
    spotEntity->setClosed(true);
    pointEntity->setClosed(true);
    for (HomeObject* e : std::vector<HomeObject*>{spotEntity, pointEntity}) {
        // As with the field edits, the command comes before the change so that undo finds the
        // former model.
        commands.push(new CustomModelCommand(e));
        // A part list the design does not hold: the object shows nothing for it.
        e->setCustomModel(QStringLiteral("0123456789abcdef0123456789abcdef.metascene"), nullptr);
    }
    commands.undo();
    commands.undo();
    expectBulbs(lamp, kDark, "spot after undo");
    expectBulbs(point, kDark, "point after undo");
    for (ObjectBase3d* o : std::vector<ObjectBase3d*>{lamp, point})
        for (Ogre::Entity* e : o->entities())
            EXPECT_FALSE(e->getCastShadows());
    // A second round of redo and undo loads the fittings once more; switching on afterwards has to
    // reach the newest bulb and not one already gone.
    commands.redo();
    commands.redo();
    commands.undo();
    commands.undo();
    spotEntity->setClosed(false);
    expectBulbs(lamp, lampGlow(spotEntity->color(), 1.0f), "spot on again");
}

TEST_F(LampObjectGlTest, EndingALampHandsItsLightBackAndAnUnbuiltOneHasNoneToHand)
{
    auto* spotEntity = new HomeLampLight;
    auto* pointEntity = new HomePointLight;
    LampLight3dObject* lamp = addLamp(spotEntity);
    PointLight3dObject* point = addPointLamp(pointEntity);
    // Both addresses are kept for the searches after destroy, which compare them without reading
    // through them.
    SpotLightVolume* spot = lamp->spotLight();
    Ogre::Light* light = point->light();
    // These two are never initialised, so they add nothing to the engine's lists and the counts
    // taken below hold built lamps only.
    addLamp(new HomeLampLight, false);
    addPointLamp(new HomePointLight, false);
    const size_t spots = RenderEngine::instance()->spotLights().size();
    const size_t points = RenderEngine::instance()->pointLights().size();

    spotEntity->destroy();
    pointEntity->destroy();
    EXPECT_FALSE(hasSpot(spot));
    EXPECT_FALSE(hasPointLight(light));
    // Exactly one entry goes from each list; a second removal, or one made for an unbuilt lamp,
    // would show in the count.
    EXPECT_EQ(RenderEngine::instance()->spotLights().size(), spots - 1);
    EXPECT_EQ(RenderEngine::instance()->pointLights().size(), points - 1);
    // The unbuilt objects end with the document and must hand back nothing.
    HomeDocument::current()->clear();
    EXPECT_TRUE(RenderEngine::instance()->spotLights().empty());
    EXPECT_TRUE(RenderEngine::instance()->pointLights().empty());
}

} // namespace
