/*
 * Renders small scenes through the deferred post effect and checks its stages by reading back
 * textures, shader constants and batch counts. A test adds solids, calls render(), turns world
 * points into pixels with screen() and samples the picture there with at(). Switches are checked
 * by the name of the program on the sun quad and by what the next frame draws, so a change has to
 * reach the drawing and not just a flag. The later tests cover resizing, deleting the active
 * compositor and changes that arrive through the application's settings.
 */
#include "render_view/DeferredFixture.h"

#include "document/environment/RenderSetting.h"
#include "render/engine/PictureFile.h"

#include <OgreGpuProgramParams.h>
#include <OgreLight.h>
#include <OgreRenderQueueInvocation.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

namespace {

using DeferredGlTest = DeferredFixture;

// Goes through the constant's definition to its place in the program's shared float buffer and
// reads three values from there. The name must exist in the program and hold at least three
// floats.
Ogre::Vector3 fragmentVector3(Ogre::Entity* quad, const char* name)
{
    const auto params = DeferringPostEffect::firstPass(quad)->getFragmentProgramParameters();
    const float* v = params->getFloatPointer(params->_findNamedConstantDefinition(name)->physicalIndex);
    return Ogre::Vector3(v[0], v[1], v[2]);
}

std::string dirLightProgram(DeferringPostEffect* effect)
{
    return DeferringPostEffect::firstPass(effect->dirLightQuad())->getFragmentProgramName();
}

// Compares green with the other channels as well as with a fixed level, so bright grey does not
// pass: (0.1, 0.5, 0.2) is greenish, (0.5, 0.5, 0.5) is not.
bool greenish(const Ogre::ColourValue& c)
{
    return c.g > 0.3f && c.g > c.r * 2 && c.g > c.b * 2;
}

} // namespace

TEST_F(DeferredGlTest, GBufferHoldsThePlaneExactly)
{
    // One unit thick and centred at z -0.5, so the top face lies at z 0, the height expected
    // below.
    add(Ogre::Vector3(0, 0, -0.5f), Ogre::Vector3(40, 40, 1), objectMaterial(Ogre::ColourValue(0.2f, 0.4f, 0.6f), 0.25f, 0.75f));
    render();
    const Ogre::Image position = read(effect->gbufferPosition(), Ogre::PF_FLOAT32_RGBA);
    const Ogre::Image normal = read(effect->gbufferNormal(), Ogre::PF_FLOAT32_RGBA);
    const Ogre::Image albedo = read(effect->gbufferDiffuse(), Ogre::PF_BYTE_RGBA);
    for (const Ogre::Vector3 world : {Ogre::Vector3(3, 2, 0), Ogre::Vector3(-5, -4, 0)}) {
        const Ogre::Vector2 p = screen(world);
        SCOPED_TRACE(p);
        const Ogre::ColourValue xyz = at(position, p);
        // One pixel covers about 0.03 units at this distance.
        EXPECT_NEAR(xyz.r, world.x, 0.05f);
        EXPECT_NEAR(xyz.g, world.y, 0.05f);
        EXPECT_NEAR(xyz.b, 0.0f, 1e-4f);
        // Alpha 1 in the position texture marks a pixel that a solid has written; where nothing
        // was drawn it stays 0.
        EXPECT_EQ(xyz.a, 1.0f);
        const Ogre::ColourValue n = at(normal, p);
        EXPECT_NEAR(n.b, 1.0f, 1e-4f);
        // The material's two numbers travel in spare alpha channels: 0.75 beside the normal and
        // 0.25 beside the albedo.
        EXPECT_NEAR(n.a, 0.75f, 1e-4f);
        const Ogre::ColourValue a = at(albedo, p);
        // The albedo is read as bytes, so a value can be off by part of a step: 0.25 is 63.75
        // steps and comes back as 64 / 255, about 0.251. The float textures above allow a much
        // tighter bound.
        EXPECT_NEAR(a.r, 0.2f, 1.0f / 255);
        EXPECT_NEAR(a.g, 0.4f, 1.0f / 255);
        EXPECT_NEAR(a.b, 0.6f, 1.0f / 255);
        EXPECT_NEAR(a.a, 0.25f, 1.0f / 255);
    }
}

TEST_F(DeferredGlTest, MirroredAndPlainSolidsOfOnePassShowTheirOuterFaces)
{
    // One material, so one pass group: the culling turns round for the mirrored solid and
    // back for the plain ones drawn after it, whichever order the queue takes.
    const Ogre::MaterialPtr material = objectMaterial(Ogre::ColourValue(0.2f, 0.4f, 0.6f));
    const std::vector<Ogre::Vector3> centres{Ogre::Vector3(-5, 0, 1), Ogre::Vector3(0, 0, 1), Ogre::Vector3(5, 0, 1)};
    add(centres[0], Ogre::Vector3(3, 3, 2), material);
    // The negative height mirrors the box and reverses the winding of its triangles. With
    // unchanged culling its outer faces would be dropped and the inside of the far ones would
    // show.
    add(centres[1], Ogre::Vector3(3, 3, -2), material);
    add(centres[2], Ogre::Vector3(3, 3, 2), material);
    render();
    const Ogre::Image position = read(effect->gbufferPosition(), Ogre::PF_FLOAT32_RGBA);
    const Ogre::Image normal = read(effect->gbufferNormal(), Ogre::PF_FLOAT32_RGBA);
    for (const Ogre::Vector3& centre : centres) {
        const Ogre::Vector2 p = screen(centre + Ogre::Vector3(0, 0, 1));
        SCOPED_TRACE(p);
        // The top at z 2 facing up; the inside of the bottom would read z 0.
        EXPECT_NEAR(at(position, p).b, 2.0f, 1e-3f);
        EXPECT_NEAR(at(normal, p).b, 1.0f, 1e-3f);
    }
}

TEST_F(DeferredGlTest, MarkerLandsTopLeftInTextureAndWindow)
{
    // Through the anti-aliasing passes, whose searches would also run mirrored on a flip.
    effect->setSmaaEnabled(true);
    floor();
    const Ogre::Vector3 markerAt(-6, 4, 0.5f);
    add(markerAt, Ogre::Vector3(1, 1, 1), objectMaterial(Ogre::ColourValue(0, 1, 0)));
    const Ogre::Vector2 marker = screen(markerAt);
    // The marker must lie in the upper left quarter, away from both middle lines, or the mirrored
    // points checked below could fall on the marker itself.
    ASSERT_LT(marker.x, 400.0f);
    ASSERT_LT(marker.y, 300.0f);
    // Looks for the marker at its own place and at its left-right and top-bottom mirror images,
    // then for plain grey ground at the lower right. A picture flipped either way fails at two of
    // these points.
    const auto check = [&](const Ogre::Image& image) {
        EXPECT_TRUE(greenish(at(image, marker))) << at(image, marker);
        EXPECT_FALSE(greenish(at(image, Ogre::Vector2(800 - marker.x, marker.y))));
        EXPECT_FALSE(greenish(at(image, Ogre::Vector2(marker.x, 600 - marker.y))));
        const Ogre::ColourValue ground = at(image, Ogre::Vector2(700, 550));
        EXPECT_GT(ground.r, 0.2f);
        EXPECT_NEAR(ground.r, ground.g, 0.05f);
    };
    Ogre::Image picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/deferred_marker.png"));
    {
        SCOPED_TRACE("texture");
        check(picture);
    }
    Ogre::RenderWindow* window = RenderEngine::instance()->renderWindow();
    // The window is drawn and read separately, as rows could be turned over on the way to the
    // window even when the texture is right.
    window->update();
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, 800, 600);
    window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
    EXPECT_TRUE(savePicture(shown, HOMEDESIGN_ARTEFACT_DIR "/deferred_marker_window.png"));
    {
        SCOPED_TRACE("window");
        check(shown);
    }
}

TEST_F(DeferredGlTest, SunColourAndAmbientOcclusion)
{
    floor();
    add(Ogre::Vector3(0, 0, 1), Ogre::Vector3(4, 4, 2), objectMaterial(grey));
    render();
    const Ogre::Vector3 light = fragmentVector3(effect->dirLightQuad(), "lightColour");
    EXPECT_NEAR(light.x, 4.5f, 1e-5f);
    EXPECT_NEAR(light.y, 4.5f, 1e-5f);
    EXPECT_NEAR(light.z, 4.0f, 1e-5f);
    Ogre::Image ao = read(effect->aoTexture(), Ogre::PF_L8);
    EXPECT_TRUE(savePicture(ao, HOMEDESIGN_ARTEFACT_DIR "/deferred_ao.png"));
    // Values near 1 mean open ground. This point is far from the box; the next one is 0.35 from
    // its side, which stands at x 2.
    const float open = at(ao, screen(Ogre::Vector3(-9, -6, 0))).r;
    // Just outside the box top's own outline on the screen.
    const float corner = at(ao, screen(Ogre::Vector3(2.35f, 0, 0))).r;
    EXPECT_GT(open, 0.9f);
    EXPECT_LT(corner, 0.8f);
}

TEST_F(DeferredGlTest, SwitchesChooseProgramsAndQueues)
{
    // Goes through all four combinations of the two switches: nao stands in the name while SSAO is
    // off and nshadow while shadows are off. It ends with SSAO on and shadows off, the state used
    // for the pictures below.
    effect->setSsaoEnabled(false);
    EXPECT_EQ(dirLightProgram(effect), "posteff_dirlight_p_nao_nshadow");
    effect->setSsaoEnabled(true);
    EXPECT_EQ(dirLightProgram(effect), "posteff_dirlight_p_nshadow");
    effect->setShadowEnabled(true);
    EXPECT_EQ(dirLightProgram(effect), "posteff_dirlight_p");
    effect->setSsaoEnabled(false);
    EXPECT_EQ(dirLightProgram(effect), "posteff_dirlight_p_nao");
    effect->setSsaoEnabled(true);
    effect->setShadowEnabled(false);

    floor();
    Ogre::MaterialPtr flat = Ogre::MaterialManager::getSingleton().getByName("deferred_flat", "Deferred");
    Ogre::Entity* transparent = add(Ogre::Vector3(-6, 4, 1), Ogre::Vector3(2, 2, 2), flat);
    setEntityColour(transparent, Ogre::ColourValue(0, 1, 0));
    // The two boxes differ in their queue. Queue 70 is dropped by setSkipTransparentQueues and
    // queue 80 by simple mode, so each picture checks that one box goes while the other stays.
    transparent->setRenderQueueGroup(70);
    Ogre::Entity* gizmo = add(Ogre::Vector3(6, 4, 1), Ogre::Vector3(2, 2, 2), flat);
    setEntityColour(gizmo, Ogre::ColourValue(0, 1, 0));
    gizmo->setRenderQueueGroup(80);
    const Ogre::Vector2 t = screen(Ogre::Vector3(-6, 4, 1));
    const Ogre::Vector2 g = screen(Ogre::Vector3(6, 4, 1));

    Ogre::Image picture = render();
    EXPECT_TRUE(greenish(at(picture, t)));
    EXPECT_TRUE(greenish(at(picture, g)));
    effect->setSkipTransparentQueues(true);
    picture = render();
    EXPECT_FALSE(greenish(at(picture, t)));
    EXPECT_TRUE(greenish(at(picture, g)));
    // Switched back first, so that simple mode is tested alone.
    effect->setSkipTransparentQueues(false);
    effect->setSimpleMode(true);
    picture = render();
    EXPECT_TRUE(greenish(at(picture, t)));
    EXPECT_FALSE(greenish(at(picture, g)));
}

TEST_F(DeferredGlTest, IncludeOnlySetAndActivation)
{
    Ogre::Entity* a = add(Ogre::Vector3(-4, 0, 0), Ogre::Vector3(2, 2, 2), objectMaterial(grey));
    Ogre::Entity* b = add(Ogre::Vector3(4, 0, 0), Ogre::Vector3(2, 2, 2), objectMaterial(grey));
    // The set names sub-entities, the pieces that are actually drawn, and not the entities that
    // own them.
    effect->setOnlyRenderables({a->getSubEntity(0)});
    render();
    Ogre::Image position = read(effect->gbufferPosition(), Ogre::PF_FLOAT32_RGBA);
    EXPECT_EQ(at(position, screen(Ogre::Vector3(-4, 0, 1))).a, 1.0f);
    EXPECT_EQ(at(position, screen(Ogre::Vector3(4, 0, 1))).a, 0.0f);
    // An empty set lifts the restriction; it does not mean that nothing is drawn.
    effect->setOnlyRenderables({});
    render();
    position = read(effect->gbufferPosition(), Ogre::PF_FLOAT32_RGBA);
    EXPECT_EQ(at(position, screen(Ogre::Vector3(4, 0, 1))).a, 1.0f);
    (void)b;

    // One G-buffer batch per solid plus SSAO, blur, sun and gamma; a second activation
    // attaches nothing more.
    EXPECT_EQ(batches(), 2u + 4u);
    effect->activate();
    render();
    EXPECT_EQ(batches(), 2u + 4u);
    effect->setSsaoEnabled(false);
    render();
    // Without SSAO its own draw and the blur both go, leaving the two solids, the sun and the
    // gamma pass: 4 batches instead of 6.
    EXPECT_EQ(batches(), 2u + 2u);

    // The engine's shadow renders pass through untouched.
    bool skip = false;
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    // Kept to show that the direct call below binds no other target.
    Ogre::Viewport* before = system->_getViewport();
    effect->renderQueueStarted(50, Ogre::RenderQueueInvocation::RENDER_QUEUE_INVOCATION_SHADOWS, skip);
    EXPECT_FALSE(skip);
    EXPECT_EQ(system->_getViewport(), before);
}

TEST_F(DeferredGlTest, ResizeReplacesTargetsWithoutGrowth)
{
    // Counts every texture and render target registered with Ogre, so a target left behind by a
    // resize shows up even when the effect no longer holds it.
    const auto counts = [] {
        size_t textures = 0;
        auto it = Ogre::TextureManager::getSingleton().getResourceIterator();
        for (; it.hasMoreElements(); it.moveNext())
            ++textures;
        size_t targets = 0;
        auto rt = Ogre::Root::getSingleton().getRenderSystem()->getRenderTargetIterator();
        for (; rt.hasMoreElements(); rt.moveNext())
            ++targets;
        return std::make_pair(textures, targets);
    };
    const std::string oldName = effect->gbufferDiffuse()->getName();
    RenderEngine::instance()->resize(640, 480);
    const auto once = counts();
    // A new name shows that the texture was replaced and not kept at its old size.
    EXPECT_NE(effect->gbufferDiffuse()->getName(), oldName);
    for (const Ogre::TexturePtr& t :
         {effect->gbufferDiffuse(), effect->gbufferPosition(), effect->gbufferNormal(), effect->aoTexture(),
          effect->litColourTexture(), effect->stencilTexture(), effect->edgeTexture(), effect->blendTexture()}) {
        EXPECT_EQ(t->getWidth(), 640u) << t->getName();
        EXPECT_EQ(t->getHeight(), 480u) << t->getName();
    }
    // The programs hold the picture size as constants of their own, which have to follow the
    // textures: the full size for SSAO, and one over it for the anti-aliasing passes.
    const auto params = DeferringPostEffect::firstPass(effect->ssaoQuad())->getFragmentProgramParameters();
    const float* size = params->getFloatPointer(params->_findNamedConstantDefinition("imgSize")->physicalIndex);
    EXPECT_EQ(size[0], 640.0f);
    EXPECT_EQ(size[1], 480.0f);
    for (Ogre::Entity* quad : {effect->smaaEdgeQuad(), effect->smaaBlendQuad(), effect->smaaNeighborhoodQuad()}) {
        const auto smaa = DeferringPostEffect::firstPass(quad)->getFragmentProgramParameters();
        const float* pixel = smaa->getFloatPointer(smaa->_findNamedConstantDefinition("SMAA_PIXEL_SIZE")->physicalIndex);
        EXPECT_FLOAT_EQ(pixel[0], 1.0f / 640);
        EXPECT_FLOAT_EQ(pixel[1], 1.0f / 480);
    }
    // With frames through every pass in between, nothing is left behind.
    effect->setSmaaEnabled(true);
    floor();
    // Twenty different sizes, from 600 x 400 to 619 x 419, each with a frame. A single target lost
    // at each step would leave twenty extra at the end; returning to 640 x 480 makes the counts
    // comparable with the first ones.
    for (int i = 0; i < 20; ++i) {
        RenderEngine::instance()->resize(600 + i, 400 + i);
        render();
    }
    RenderEngine::instance()->resize(640, 480);
    EXPECT_EQ(counts(), once);
}

TEST_F(DeferredGlTest, DestroyedCompositorIsDetached)
{
    // Shares the engine's target and camera, so activating it takes the place of the engine's
    // compositor on the same picture.
    auto* other = new DeferringPostEffect(target, ViewGlobals::camera, 800, 600, false);
    other->activate();
    EXPECT_EQ(DeferringPostEffect::active(), other);
    delete other;
    EXPECT_EQ(DeferringPostEffect::active(), nullptr);
    // Frames go on without it, and the engine's own compositor takes over again.
    floor();
    // Anything the deleted compositor had left registered would be called during this frame.
    render();
    effect->activate();
    const Ogre::Image picture = render();
    EXPECT_GT(at(picture, Ogre::Vector2(400, 300)).r, 0.3f);
}

TEST_F(DeferredGlTest, SettingsReachTheCompositor)
{
    floor();
    RenderSetting* setting = RenderSetting::instance();
    // The test never touches the effect itself here: the new value has to arrive from the setting
    // before the next line reads it.
    setting->setScalarField("enableSsao", 0);
    EXPECT_FALSE(effect->ssaoEnabled());
    EXPECT_EQ(dirLightProgram(effect), "posteff_dirlight_p_nao_nshadow");
    // The next frame leaves out both SSAO draws.
    render();
    // One batch for the floor, plus the sun and gamma passes. With SSAO back on, its draw and the
    // blur bring the total from 3 to 5.
    EXPECT_EQ(batches(), 1u + 2u);
    setting->setScalarField("enableSsao", 1);
    EXPECT_TRUE(effect->ssaoEnabled());
    render();
    EXPECT_EQ(batches(), 1u + 4u);
    setting->setScalarField("enableSmaa", 0);
    EXPECT_FALSE(effect->smaaEnabled());
    setting->setScalarField("enableSmaa", 1);
    EXPECT_TRUE(effect->smaaEnabled());

    // Looks the texture unit up afresh at each call, so it reports the filtering in force after
    // the latest change.
    const auto filtering = [this] {
        return effect->gbufferPass()->getTextureUnitState("normal_map")->getTextureFiltering(Ogre::FT_MIN);
    };
    setting->setScalarField("textureAnisotropic", 1);
    EXPECT_EQ(filtering(), Ogre::FO_ANISOTROPIC);
    setting->setScalarField("textureAnisotropic", 0);
    EXPECT_EQ(filtering(), Ogre::FO_LINEAR);
}
