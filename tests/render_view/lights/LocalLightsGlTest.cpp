#include "render_view/LightsFixture.h"

#include "render/engine/PointShadowPool.h"
#include "render/lights/LightPassBudget.h"

#include <OgreGpuProgramParams.h>
#include <OgreRenderWindow.h>
#include <OgreTextureManager.h>

#include <cmath>
#include <vector>

namespace {

using PointLightGlTest = LightsFixture;
using SpotLightGlTest = LightsFixture;

Ogre::Light* whitePointLight(const Ogre::Vector3& position, float range)
{
    Ogre::Light* light = RenderEngine::instance()->createPointLight();
    light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.5f));
    light->setAttenuation(range, 1, 0, 0);
    light->getParentSceneNode()->setPosition(position);
    return light;
}

size_t shadowMapsMade()
{
    size_t maps = 0;
    for (const auto& named : Ogre::TextureManager::getSingleton().getResourceIterator())
        maps += named.second->getName().rfind("pointlight_shadowmap", 0) == 0;
    return maps;
}

std::string pointProgram(DeferringPostEffect* effect)
{
    return DeferringPostEffect::firstPass(effect->pointLightVolume())->getFragmentProgramName();
}

} // namespace

TEST_F(PointLightGlTest, FalloffAndCosineAroundTheLight)
{
    darkScene();
    const float range = 3.0f;
    whitePointLight(Ogre::Vector3(0, 0, 1), range);
    const Ogre::Image lit = litColour();
    save(lit, "point_falloff.png");
    const float centre = litAt(lit, Ogre::Vector3::ZERO);
    ASSERT_GT(centre, 0.05f);
    for (float r : {0.5f, 1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(r);
        const float d = std::sqrt(1.0f + r * r);
        const float expected = falloff(d, range) * (1.0f / d) / falloff(1.0f, range);
        for (const Ogre::Vector3& p : {Ogre::Vector3(r, 0, 0), Ogre::Vector3(-r * 0.6f, r * 0.8f, 0)})
            EXPECT_NEAR(litAt(lit, p) / centre, expected, expected * 0.15f) << p;
    }
    // Out of range nothing is added.
    EXPECT_EQ(litAt(lit, Ogre::Vector3(3.0f, 0.3f, 0)), 0.0f);
    EXPECT_EQ(litAt(lit, Ogre::Vector3(-2.5f, -2.5f, 0)), 0.0f);
}

TEST_F(PointLightGlTest, CameraInsideTheRangeSeesTheSameLight)
{
    darkScene();
    whitePointLight(Ogre::Vector3(0, 0, 1), 3.0f);
    const Ogre::Vector3 probe(0.3f, 0.2f, 0);
    const float outside = litAt(litColour(), probe);
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, 0, 2));
    const Ogre::Image inside = litColour();
    save(inside, "point_camera_inside.png");
    EXPECT_GT(outside, 0.05f);
    EXPECT_NEAR(litAt(inside, probe), outside, outside * 0.1f);

    // Drawn for the window the winding is turned round: the far side must still be the one drawn.
    Ogre::RenderWindow* window = RenderEngine::instance()->renderWindow();
    window->update();
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, 800, 600);
    window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
    EXPECT_NEAR(litAt(read(effect->litColourTexture(), Ogre::PF_FLOAT32_RGBA), probe), outside, outside * 0.1f);
    EXPECT_GT(at(shown, screen(probe)).r, 0.2f);
}

TEST_F(PointLightGlTest, HiddenOrBehindTheCameraDrawsNothing)
{
    darkScene();
    effect->setShadowEnabled(true);
    // A frame as the scene draws it from the second on: the first also fills the sun's map.
    render();
    render();
    const size_t without = batches();
    Ogre::Light* light = whitePointLight(Ogre::Vector3(0, 0, 1), 3.0f);
    render();
    EXPECT_GT(batches(), without);
    light->setVisible(false);
    EXPECT_EQ(litAt(litColour(), Ogre::Vector3::ZERO), 0.0f);
    EXPECT_EQ(batches(), without);
    light->setVisible(true);
    // The camera stands at 20 looking down; this range sphere lies wholly behind it.
    place(light, Ogre::Vector3(0, 0, 25));
    const size_t depthBefore = pointDepthBatches();
    render();
    EXPECT_EQ(batches(), without);
    EXPECT_EQ(pointDepthBatches(), depthBefore);
}

// A lamp's map is drawn again when a caster comes, and when a caster's mesh is filled anew in
// place, though its entity, its box and its place stay (a ceiling given an opening).
TEST_F(PointLightGlTest, TheShadowFollowsACasterAddedAndFilledAnewInPlace)
{
    darkScene();
    effect->setShadowEnabled(true);
    whitePointLight(Ogre::Vector3(0, 0, 1), 4.0f);
    litColour();
    Ogre::Entity* post = poleOfItsOwn(Ogre::Vector3(1.2f, 0, 0), "pointFilledAnew");
    const Ogre::Vector3 behind(2.0f, 0, 0);
    const Ogre::Vector3 open(0, 2.0f, 0);
    const Ogre::Image shadowed = litColour();
    ASSERT_LT(litAt(shadowed, behind), litAt(shadowed, open) * 0.1f);

    fillWithNothing(post->getMesh());
    const Ogre::Image unshadowed = litColour();
    EXPECT_NEAR(litAt(unshadowed, behind), litAt(unshadowed, open), litAt(unshadowed, open) * 0.1f);
}

TEST_F(PointLightGlTest, PolesShadowTheirFarSideOnEveryHorizontalFace)
{
    darkScene();
    effect->setShadowEnabled(true);
    EXPECT_EQ(pointProgram(effect), "postpointlight_p");
    whitePointLight(Ogre::Vector3(0, 0, 1), 4.0f);
    const Ogre::Vector3 sides[] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Y,
                                   Ogre::Vector3::NEGATIVE_UNIT_Y};
    for (const Ogre::Vector3& side : sides)
        pole(side * 1.2f);
    const Ogre::Image shadowed = litColour();
    save(shadowed, "point_poles.png");
    const float diagonal = litAt(shadowed, Ogre::Vector3(1.414f, 1.414f, 0));
    ASSERT_GT(diagonal, 0.01f);
    for (const Ogre::Vector3& side : sides) {
        SCOPED_TRACE(side);
        EXPECT_LT(litAt(shadowed, side * 2.0f), diagonal * 0.1f);
        // Between the light and the pole the floor is lit as on the open diagonal.
        const float open = litAt(shadowed, (side + side.crossProduct(Ogre::Vector3::UNIT_Z)).normalisedCopy() * 0.8f);
        EXPECT_NEAR(litAt(shadowed, side * 0.8f), open, open * 0.1f);
    }

    // Under the light the downward face holds the map: a plate off the axis shadows only its
    // own side of the floor, never a mirrored one.
    add(Ogre::Vector3(0.4f, 0.4f, 0.5f), Ogre::Vector3(0.3f, 0.3f, 0.02f), objectMaterial(grey));
    const Ogre::Image plate = litColour();
    save(plate, "point_plate.png");
    const float mirrored = litAt(plate, Ogre::Vector3(-0.9f, 0.9f, 0));
    ASSERT_GT(mirrored, 0.01f);
    EXPECT_LT(litAt(plate, Ogre::Vector3(0.9f, 0.9f, 0)), mirrored * 0.1f);
    EXPECT_NEAR(litAt(plate, Ogre::Vector3(0.9f, -0.9f, 0)), mirrored, mirrored * 0.05f);
    EXPECT_NEAR(litAt(plate, Ogre::Vector3(-0.9f, -0.9f, 0)), mirrored, mirrored * 0.05f);

    // Without shadows the far sides are lit and no cube face is drawn.
    effect->setShadowEnabled(false);
    EXPECT_EQ(pointProgram(effect), "postpointlight_p_nshadow");
    const size_t depth = pointDepthBatches();
    const Ogre::Image unshadowed = litColour();
    EXPECT_EQ(pointDepthBatches(), depth);
    for (const Ogre::Vector3& side : sides)
        EXPECT_GT(litAt(unshadowed, side * 2.0f), diagonal * 0.8f);
}

TEST_F(PointLightGlTest, CubeMapIsDrawnAgainOnlyWhenSomethingInRangeChanged)
{
    darkScene();
    effect->setShadowEnabled(true);
    Ogre::Light* light = whitePointLight(Ogre::Vector3(0, 0, 1), 4.0f);
    Ogre::Entity* near = pole(Ogre::Vector3(1.2f, 0, 0));
    Ogre::Entity* far = pole(Ogre::Vector3(12, 0, 0));
    render();
    size_t depth = pointDepthBatches();
    EXPECT_GT(depth, 0u);
    render();
    EXPECT_EQ(pointDepthBatches(), depth) << "an unchanged frame";

    place(light, Ogre::Vector3(0.2f, 0, 1));
    render();
    EXPECT_GT(pointDepthBatches(), depth) << "the light moved";
    depth = pointDepthBatches();

    near->getParentSceneNode()->translate(Ogre::Vector3(0, 0.5f, 0));
    render();
    EXPECT_GT(pointDepthBatches(), depth) << "a caster in range moved";
    depth = pointDepthBatches();

    // A quarter turn keeps a square pole's box.
    near->getParentSceneNode()->roll(Ogre::Degree(90));
    render();
    EXPECT_GT(pointDepthBatches(), depth) << "a caster in range turned";
    depth = pointDepthBatches();

    far->getParentSceneNode()->translate(Ogre::Vector3(0, 0.5f, 0));
    render();
    EXPECT_EQ(pointDepthBatches(), depth) << "a caster out of range moved";

    near->setVisible(false);
    const Ogre::Image open = litColour();
    EXPECT_GT(pointDepthBatches(), depth) << "a caster in range was hidden";
    EXPECT_GT(litAt(open, Ogre::Vector3(2.2f, 0.5f, 0)), 0.0f);
}

// A design of many point lights holds only the pool's maps. The lights that look largest from
// the camera hold them and shadow; the others still light, without a shadow. A light the
// camera comes close to takes a map over and casts its shadow.
TEST_F(PointLightGlTest, ManyLightsShareTheFewMapsOfTheLightsNearestTheCamera)
{
    darkScene();
    effect->setShadowEnabled(true);
    // 7 x 7 lights 4 m apart, each with a pole 0.7 m east of it, all seen from 20 m above.
    const float range = 1.9f;
    const Ogre::Vector3 lift(0, 0, 0.6f);
    for (int y = -12; y <= 12; y += 4) {
        for (int x = -12; x <= 12; x += 4) {
            whitePointLight(Ogre::Vector3(float(x), float(y), 0) + lift, range);
            pole(Ogre::Vector3(float(x) + 0.7f, float(y), 0));
        }
    }
    ASSERT_GT(RenderEngine::instance()->pointLights().size(), PointShadowPool::Capacity);
    // Behind a light's pole, and as far from the light in the open.
    const auto behindPole = [](const Ogre::Vector3& light) { return light + Ogre::Vector3(1.2f, 0, 0); };
    const auto open = [](const Ogre::Vector3& light) { return light + Ogre::Vector3(0, 1.2f, 0); };
    const Ogre::Vector3 centre(0, 0, 0);
    const Ogre::Vector3 corner(8, -8, 0);

    const Ogre::Image far = litColour();
    save(far, "point_many_far.png");
    EXPECT_EQ(shadowMapsMade(), PointShadowPool::Capacity);
    EXPECT_EQ(RenderEngine::instance()->pointShadowPool().mapCount(), PointShadowPool::Capacity);
    ASSERT_GT(litAt(far, open(centre)), 0.01f);
    EXPECT_LT(litAt(far, behindPole(centre)), litAt(far, open(centre)) * 0.1f) << "the middle light shadows";
    ASSERT_GT(litAt(far, open(corner)), 0.01f) << "a light without a map still lights";
    EXPECT_NEAR(litAt(far, behindPole(corner)), litAt(far, open(corner)), litAt(far, open(corner)) * 0.1f)
        << "a light far down the list casts no shadow";

    ViewGlobals::setCameraPosition(corner + Ogre::Vector3(0, 0, 6));
    const size_t depth = pointDepthBatches();
    const Ogre::Image near = litColour();
    save(near, "point_many_near.png");
    EXPECT_GT(pointDepthBatches(), depth);
    EXPECT_EQ(shadowMapsMade(), PointShadowPool::Capacity);
    ASSERT_GT(litAt(near, open(corner)), 0.01f);
    EXPECT_LT(litAt(near, behindPole(corner)), litAt(near, open(corner)) * 0.1f) << "the light near the camera shadows";
}

// A reach longer than the view is deep (its far side past the far clip plane) still lights
// what lies within it, as a light of the same place whose reach ends nearer does.
TEST_F(PointLightGlTest, AReachPastTheFarClipPlaneStillLights)
{
    darkScene();
    const float far = ViewGlobals::camera->getFarClipDistance();
    Ogre::Light* light = whitePointLight(Ogre::Vector3(0, 0, 1), far * 3);
    const Ogre::Image lit = litColour();
    save(lit, "point_beyond_far_clip.png");
    const float centre = litAt(lit, Ogre::Vector3::ZERO);
    ASSERT_GT(centre, 0.05f);
    const float d = std::sqrt(2.0f);
    EXPECT_NEAR(litAt(lit, Ogre::Vector3(1, 0, 0)) / centre, falloff(d, far * 3) * (1 / d) / falloff(1, far * 3),
                0.05f);
    // Seen from outside the reach, the light draws its own volume.
    light->setAttenuation(far * 0.5f, 1, 0, 0);
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, 0, far * 0.9f));
    EXPECT_GT(litAt(litColour(), Ogre::Vector3::ZERO), 0.0f);
}

// Each light is a pass over the part of the view its reach covers: a frame draws those whose
// reach looks largest, within a budget of whole views. Lights each covering the whole view are
// drawn up to the budget; as many covering little of it are all drawn.
TEST_F(PointLightGlTest, AFrameDrawsTheLightsThatLookLargestWithinItsBudget)
{
    darkScene();
    render();
    const size_t bare = batches();
    const Ogre::Vector3 probe(0.5f, 0.5f, 0);
    Ogre::Light* first = whitePointLight(Ogre::Vector3(0, 0, 1), 50);
    const float one = litAt(litColour(), probe);
    ASSERT_GT(one, 0.0f);
    const size_t views = size_t(LightPassBudget::kViewsPerFrame);
    for (size_t i = 1; i < views * 3; ++i)
        whitePointLight(Ogre::Vector3(0, 0, 1), 50);
    const Ogre::Image many = litColour();
    save(many, "point_many_whole_view.png");
    EXPECT_EQ(batches() - bare, views);
    EXPECT_NEAR(litAt(many, probe), one * float(views), one * float(views) * 0.02f);

    // Small lights far below the camera, each lighting a spot of its own, all light the floor;
    // the lights of the whole view come first and take the budget whole.
    for (size_t i = 1; i < views * 3; ++i)
        RenderEngine::instance()->destroyPointLight(RenderEngine::instance()->pointLights().back()->light());
    RenderEngine::instance()->destroyPointLight(first);
    std::vector<Ogre::Vector3> spots;
    for (int y = -5; y <= 5; ++y) {
        for (int x = -7; x <= 7; ++x) {
            spots.emplace_back(float(x), float(y), 0);
            whitePointLight(spots.back() + Ogre::Vector3(0, 0, 0.2f), 0.4f);
        }
    }
    const Ogre::Image small = litColour();
    save(small, "point_many_small.png");
    EXPECT_EQ(batches() - bare, spots.size());
    for (const Ogre::Vector3& spot : spots)
        EXPECT_GT(litAt(small, spot), 0.0f) << spot;
    const std::vector<PointLightShadow*> smallLights = RenderEngine::instance()->pointLights();
    for (size_t i = 0; i < views; ++i)
        whitePointLight(Ogre::Vector3(0, 0, 1), 50);
    const Ogre::Image outshone = litColour();
    EXPECT_EQ(batches() - bare, views);
    for (PointLightShadow* record : smallLights)
        record->light()->setVisible(false);
    const Ogre::Image withoutSmall = litColour();
    for (const Ogre::Vector3& spot : {spots.front(), spots.back()})
        EXPECT_EQ(litAt(outshone, spot), litAt(withoutSmall, spot)) << "a small light left out adds nothing";
}

// The compositor draws the point lights itself: the engine's light list of each object it
// draws, sorted for every object in every frame, holds none of them, whatever their reach.
TEST_F(PointLightGlTest, NoObjectListsThePointLights)
{
    darkScene();
    Ogre::Entity* block = pole(Ogre::Vector3(1, 1, 0));
    for (int i = 0; i < 20; ++i)
        whitePointLight(Ogre::Vector3(float(i % 5), float(i / 5), 1), 50);
    render();
    const Ogre::LightList& listed = block->queryLights();
    EXPECT_FALSE(listed.empty()) << "the sun";
    for (const Ogre::Light* light : listed)
        EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL);
}

TEST_F(PointLightGlTest, RecordsAndLightsComeAndGo)
{
    RenderEngine* engine = RenderEngine::instance();
    Ogre::Light* light = whitePointLight(Ogre::Vector3(0, 0, 1), 3.0f);
    ASSERT_EQ(engine->pointLights().size(), 1u);
    // The map is lent by the first frame with shadows that sees the light.
    EXPECT_FALSE(engine->pointLights()[0]->shadowMap());
    effect->setShadowEnabled(true);
    render();
    ASSERT_TRUE(engine->pointLights()[0]->shadowMap());
    EXPECT_EQ(engine->pointLights()[0]->shadowMap()->getTextureType(), Ogre::TEX_TYPE_CUBE_MAP);
    EXPECT_EQ(engine->pointLights()[0]->shadowMap()->getWidth(), 512u);
    const std::string name = light->getName();
    engine->destroyPointLight(light);
    EXPECT_TRUE(engine->pointLights().empty());
    EXPECT_FALSE(scene->hasLight(name));
    // A light without a record is still destroyed.
    Ogre::Light* loose = scene->createLight("loose");
    engine->destroyPointLight(loose);
    EXPECT_FALSE(scene->hasLight("loose"));

    SpotLightVolume* lamp = engine->createSpotLight();
    EXPECT_EQ(lamp->direction, Ogre::Vector3(0, 0, -1));
    EXPECT_EQ(lamp->range, 2.5f);
    EXPECT_EQ(lamp->innerAngle, 40.0f);
    EXPECT_EQ(lamp->outerAngle, 60.0f);
    EXPECT_EQ(lamp->volumeEntity, nullptr);
    SpotLightVolume stranger;
    engine->destroySpotLight(&stranger);
    EXPECT_EQ(engine->spotLights().size(), 1u);
    // Records left at shut-down go with the engine.
    engine->createPointLight();
}

TEST_F(SpotLightGlTest, ConeFromAboveLightsItsCoreAndStopsAtTheRim)
{
    darkScene();
    const float h = 2.0f;
    SpotLightVolume* lamp = RenderEngine::instance()->createSpotLight();
    // Values without a cone leave the record without volume, which the pass passes over.
    lamp->direction = Ogre::Vector3::ZERO;
    lamp->rebuild();
    EXPECT_EQ(lamp->volumeEntity, nullptr);
    render();

    lamp->position = Ogre::Vector3(0, 0, h);
    lamp->direction = Ogre::Vector3(0, 0, -1);
    lamp->range = 5.0f;
    lamp->colour = Ogre::ColourValue(1, 1, 1, 0.5f);
    lamp->rebuild();
    ASSERT_NE(lamp->volumeEntity, nullptr);
    const Ogre::Image lit = litColour();
    save(lit, "spot_cone.png");
    const float core = h * std::tan(Ogre::Math::DegreesToRadians(lamp->innerAngle * 0.5f));
    const float rim = h * std::tan(Ogre::Math::DegreesToRadians(lamp->outerAngle * 0.5f));
    const Ogre::Vector2 centre = screen(Ogre::Vector3::ZERO);
    const float pixelsPerMetre = screen(Ogre::Vector3(1, 0, 0)).x - centre.x;
    for (const Ogre::Vector2& way : {Ogre::Vector2(1, 0), Ogre::Vector2(0, 1), Ogre::Vector2(-0.6f, -0.8f)}) {
        SCOPED_TRACE(way);
        for (float px = 0; px < (rim + 1.0f) * pixelsPerMetre; px += 1) {
            const Ogre::Vector2 p = centre + way * px;
            const float metres = px / pixelsPerMetre;
            const float value = at(lit, p).r;
            if (px < core * pixelsPerMetre - 2)
                EXPECT_GT(value, 0.0f) << metres;
            if (px > rim * pixelsPerMetre + 2)
                EXPECT_EQ(value, 0.0f) << metres;
        }
    }
    // The core is lit as a point light of the same colour would light it.
    const float d = std::sqrt(h * h + 0.3f * 0.3f);
    EXPECT_NEAR(litAt(lit, Ogre::Vector3(0.3f, 0, 0)) / litAt(lit, Ogre::Vector3::ZERO),
                falloff(d, 5.0f) * (h / d) / falloff(h, 5.0f), 0.1f);

    lamp->enabled = false;
    EXPECT_EQ(litAt(litColour(), Ogre::Vector3::ZERO), 0.0f);
}
