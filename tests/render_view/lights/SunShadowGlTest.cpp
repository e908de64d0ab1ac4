#include "render_view/LightsFixture.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <functional>
#include <vector>

namespace {

using SunShadowGlTest = LightsFixture;

void pointSun(const Ogre::Vector3& direction)
{
    ViewGlobals::sun->getParentSceneNode()->setDirection(direction.normalisedCopy(), Ogre::Node::TS_WORLD);
}

} // namespace

TEST_F(SunShadowGlTest, PoleCastsItsShadowAlongTheSun)
{
    // Ambient occlusion would darken the foot of the pole whatever the sun does.
    effect->setSsaoEnabled(false);
    floor();
    pole(Ogre::Vector3::ZERO);
    int index = 0;
    for (const Ogre::Vector3& sun : {Ogre::Vector3(1, 0.5f, -1.2f), Ogre::Vector3(-0.7f, -0.9f, -1.5f)}) {
        SCOPED_TRACE(sun);
        pointSun(sun);
        effect->setShadowEnabled(false);
        const Ogre::Image unshadowed = litColour();
        effect->setShadowEnabled(true);
        const Ogre::Image shadowed = litColour();
        save(shadowed, "sun_pole_" + std::to_string(index++) + ".png");
        const auto ratio = [&](const Ogre::Vector3& p) { return litAt(shadowed, p) / litAt(unshadowed, p); };

        // The top's shadow lands where the sun's ray through it meets the floor.
        const Ogre::Vector3 d = sun.normalisedCopy();
        const Ogre::Vector3 along = Ogre::Vector3(d.x, d.y, 0).normalisedCopy();
        const float length = 2.0f * Ogre::Vector2(d.x, d.y).length() / -d.z;
        for (float s = 0.15f; s <= 0.9f * length; s += 0.15f)
            EXPECT_LT(ratio(along * s), 0.5f) << "at " << s << " of " << length;
        EXPECT_GT(ratio(along * (length + 0.3f)), 0.95f);
        EXPECT_GT(ratio(-along * 0.5f), 0.95f);
        // Across the middle of the shadow the map's neighbours blend a soft edge.
        const Ogre::Vector3 across(-along.y, along.x, 0);
        int between = 0;
        for (float w = -0.4f; w <= 0.4f; w += 0.01f) {
            const float r = ratio(along * (length * 0.5f) + across * w);
            between += r > 0.45f && r < 0.9f;
        }
        EXPECT_GT(between, 0);
    }
}

// Small casters of readable meshes (a wall's faces) go into the map together, each placed in
// the world first: a pole turned, one mirrored and one as it stands each shadow the floor
// along the sun's ray through its own top, beside a pole drawn by itself.
TEST_F(SunShadowGlTest, SmallCastersDrawnTogetherShadowFromTheirOwnPlaces)
{
    effect->setSsaoEnabled(false);
    floor();
    const Ogre::MeshPtr readable = readableBox("sunReadableBox");
    const struct {
        const char* name;
        Ogre::Vector3 base;
        Ogre::Degree turn;
        float mirror;
        bool batched;
    } poles[] = {
        {"as it stands", Ogre::Vector3(0, 0, 0), Ogre::Degree(0), 1, true},
        {"turned", Ogre::Vector3(3, -3, 0), Ogre::Degree(30), 1, true},
        {"mirrored", Ogre::Vector3(-3, 3, 0), Ogre::Degree(0), -1, true},
        {"drawn by itself", Ogre::Vector3(-3, -3, 0), Ogre::Degree(0), 1, false},
    };
    for (const auto& p : poles) {
        Ogre::Entity* entity = p.batched ? scene->createEntity(readable) : scene->createEntity(box);
        entity->setMaterial(objectMaterial(grey));
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(p.base + Ogre::Vector3(0, 0, 1));
        node->setOrientation(Ogre::Quaternion(p.turn, Ogre::Vector3::UNIT_Z));
        node->setScale(0.2f * p.mirror, 0.2f, 2.0f);
        node->attachObject(entity);
    }
    const Ogre::Vector3 sun(1, 0.5f, -1.2f);
    pointSun(sun);
    effect->setShadowEnabled(false);
    const Ogre::Image unshadowed = litColour();
    effect->setShadowEnabled(true);
    const Ogre::Image shadowed = litColour();
    save(shadowed, "sun_poles_together.png");
    const auto ratio = [&](const Ogre::Vector3& p) { return litAt(shadowed, p) / litAt(unshadowed, p); };
    const Ogre::Vector3 d = sun.normalisedCopy();
    const Ogre::Vector3 along = Ogre::Vector3(d.x, d.y, 0).normalisedCopy();
    const float length = 2.0f * Ogre::Vector2(d.x, d.y).length() / -d.z;
    for (const auto& p : poles) {
        SCOPED_TRACE(p.name);
        for (float s = 0.3f; s <= 0.9f * length; s += 0.3f)
            EXPECT_LT(ratio(p.base + along * s), 0.5f) << "at " << s << " of " << length;
        EXPECT_GT(ratio(p.base + along * (length + 0.3f)), 0.95f);
        EXPECT_GT(ratio(p.base - along * 0.5f), 0.95f);
    }
}

TEST_F(SunShadowGlTest, EmptyFloorIsLitEverywhereAndSwitchesChooseVariants)
{
    effect->setSsaoEnabled(false);
    floor();
    pointSun(Ogre::Vector3(0.3f, 0.6f, -1));
    const Ogre::Image unshadowed = litColour();
    effect->setShadowEnabled(true);
    EXPECT_EQ(DeferringPostEffect::firstPass(effect->dirLightQuad())->getFragmentProgramName(), "posteff_dirlight_p_nao");
    const Ogre::Image shadowed = litColour();
    save(shadowed, "sun_empty_floor.png");
    int below = 0;
    for (size_t y = 0; y < 600; y += 2) {
        for (size_t x = 0; x < 800; x += 2)
            below += shadowed.getColourAt(x, y, 0).r < 0.95f * unshadowed.getColourAt(x, y, 0).r;
    }
    EXPECT_EQ(below, 0);

    // A compositor built without a shadow camera refuses shadows and keeps its variant.
    DeferringPostEffect plain(target, ViewGlobals::camera, 64, 64, false);
    plain.setShadowEnabled(true);
    EXPECT_FALSE(plain.shadowEnabled());
    EXPECT_EQ(DeferringPostEffect::firstPass(plain.dirLightQuad())->getFragmentProgramName(),
              "posteff_dirlight_p_nshadow");
    effect->activate();
}

TEST_F(SunShadowGlTest, UnboundedSolidsAndEmptyFramesKeepTheFit)
{
    effect->setShadowEnabled(true);
    MyLightCameraSetup* owner = effect->shadowOwner();
    ASSERT_NE(owner, nullptr);
    // Until something has been seen from the sun, nothing is shadowed.
    EXPECT_FALSE(owner->hasFit());

    Ogre::Entity* ground = floor();
    pole(Ogre::Vector3::ZERO);
    // A sky-like solid whose box reaches to infinity: the fit must leave it out.
    Ogre::MeshPtr endless = box->clone("endlessBox");
    endless->_setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE));
    Ogre::Entity* sky = scene->createEntity(endless);
    sky->setMaterial(objectMaterial(grey));
    scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(7, 5, 0))->attachObject(sky);
    pointSun(Ogre::Vector3(1, 0.5f, -1.2f));
    render();
    ASSERT_TRUE(owner->hasFit());
    const Ogre::Vector3 winSz = owner->winSz();
    EXPECT_TRUE(std::isfinite(winSz.x) && std::isfinite(winSz.y) && std::isfinite(winSz.z)) << winSz;
    EXPECT_LT(winSz.length(), 100.0f);
    EXPECT_GT(winSz.x, 10.0f);

    // With every finite solid gone from view the last fit stays.
    ground->setVisible(false);
    scene->getRootSceneNode()->setVisible(false);
    render();
    EXPECT_EQ(owner->winSz(), winSz);
    const auto params = DeferringPostEffect::firstPass(effect->dirLightQuad())->getFragmentProgramParameters();
    const float* bound = params->getFloatPointer(params->_findNamedConstantDefinition("winSz")->physicalIndex);
    EXPECT_EQ(Ogre::Vector3(bound[0], bound[1], bound[2]), winSz);
}

// The sun's map is kept from frame to frame while what it holds stays, whatever else changes,
// and drawn again when a caster moves, hides or shows, is filled anew in place, or the sun
// turns; the shadow follows each.
TEST_F(SunShadowGlTest, TheMapIsKeptUntilWhatItHoldsChanges)
{
    effect->setSsaoEnabled(false);
    floor();
    Ogre::Entity* post = poleOfItsOwn(Ogre::Vector3::ZERO, "sunKeptPole");
    Ogre::SceneNode* node = post->getParentSceneNode();
    Ogre::Vector3 sun(1, 0.5f, -1.2f);
    pointSun(sun);
    const auto depthDraws = [&] { return effect->shadowOwner()->shadowRenderer().batchesDrawn(); };
    // Half way along the shadow of the top of a pole standing at `base`.
    const auto alongShadow = [&](const Ogre::Vector3& base) {
        const Ogre::Vector3 d = sun.normalisedCopy();
        const float length = 2.0f * Ogre::Vector2(d.x, d.y).length() / -d.z;
        return base + Ogre::Vector3(d.x, d.y, 0).normalisedCopy() * (length * 0.5f);
    };
    // The light a point keeps with shadows on, as a share of what it has with them off.
    const auto kept = [&](const Ogre::Vector3& point) {
        effect->setShadowEnabled(false);
        const Ogre::Image unshadowed = litColour();
        effect->setShadowEnabled(true);
        return litAt(litColour(), point) / litAt(unshadowed, point);
    };

    effect->setShadowEnabled(true);
    litColour();
    const size_t first = depthDraws();
    ASSERT_GT(first, 0u);
    litColour();
    EXPECT_EQ(depthDraws(), first) << "a frame that changes nothing";
    post->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0)->getVertexProgramParameters()->setNamedConstant(
        "materialColour", Ogre::ColourValue(0.9f, 0.2f, 0.2f, 1.0f));
    EXPECT_LT(kept(alongShadow(Ogre::Vector3::ZERO)), 0.5f);
    EXPECT_EQ(depthDraws(), first) << "a new colour and a frame without shadows";

    Ogre::Vector3 base = Ogre::Vector3::ZERO;
    struct Change {
        const char* name;
        std::function<void()> make;
        bool casts;
    };
    const std::vector<Change> changes = {
        {"moved", [&] { node->translate(0, 2.5f, 0); base = Ogre::Vector3(0, 2.5f, 0); }, true},
        {"sun turned", [&] { sun = Ogre::Vector3(-0.7f, -0.9f, -1.5f); pointSun(sun); }, true},
        {"hidden", [&] { post->setVisible(false); }, false},
        {"shown", [&] { post->setVisible(true); }, true},
        {"filled anew in place", [&] { fillWithNothing(post->getMesh()); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const Ogre::Vector3 before = alongShadow(base);
        change.make();
        const size_t drawn = depthDraws();
        const float shadowed = kept(alongShadow(base));
        EXPECT_GT(depthDraws(), drawn);
        if (change.casts)
            EXPECT_LT(shadowed, 0.5f);
        else
            EXPECT_GT(shadowed, 0.95f);
        if (before.distance(alongShadow(base)) > 1.0f)
            EXPECT_GT(kept(before), 0.95f) << "where the shadow was";
    }
}

// A caster that comes while the fit stays (a design being built) is drawn over the map as it
// stands, without the others again, and the map is then what drawing them all makes of it,
// though another sun's map of the same size (a reflection's capture) is drawn in between.
TEST_F(SunShadowGlTest, ACasterThatComesIsDrawnOverTheMapAsItStands)
{
    effect->setSsaoEnabled(false);
    effect->setShadowEnabled(true);
    floor();
    pole(Ogre::Vector3::ZERO);
    const Ogre::Vector3 sun(1, 0.5f, -1.2f);
    pointSun(sun);
    render();
    MyLightCameraSetup* owner = effect->shadowOwner();
    ASSERT_TRUE(owner->hasFit());
    const Ogre::Vector3 fit = owner->winSz();
    const size_t drawn = owner->shadowRenderer().batchesDrawn();

    // A short pole in the shadow of the first, farther from the sun: where the two meet in
    // the map, the first one's depth must stay.
    const Ogre::Vector3 d = sun.normalisedCopy();
    pole(Ogre::Vector3(d.x, d.y, 0).normalisedCopy(), 0.5f);
    MyLightCameraSetup other;
    other.render(ViewGlobals::sun, Ogre::AxisAlignedBox(Ogre::Vector3(-1, -1, 0), Ogre::Vector3(1, 1, 0.5f)));
    render();
    ASSERT_EQ(owner->winSz(), fit) << "the fit changed, and with it the whole map";
    EXPECT_EQ(owner->shadowRenderer().batchesDrawn() - drawn, 1u) << "the floor and the first pole drawn again";
    const Ogre::Image over = read(owner->shadowMap(), Ogre::PF_FLOAT32_R);

    // Drawn whole: the sun turns away and back.
    pointSun(Ogre::Vector3(-0.7f, -0.9f, -1.5f));
    render();
    pointSun(sun);
    render();
    const Ogre::Image whole = read(owner->shadowMap(), Ogre::PF_FLOAT32_R);
    int differing = 0;
    for (size_t y = 0; y < whole.getHeight(); ++y) {
        for (size_t x = 0; x < whole.getWidth(); ++x)
            differing += std::abs(over.getColourAt(x, y, 0).r - whole.getColourAt(x, y, 0).r) > 1e-3f;
    }
    EXPECT_EQ(differing, 0);
}
