// What a picture draws of the solids stacked where its camera looks: the view's frame and the
// depth maps of the sun and of a point light each take the nearest first, within a budget of
// whole pictures, however many more stand behind them; what is spread out is drawn whole.
#include "render_view/LightsFixture.h"

#include "render/scene/SolidDrawBudget.h"

#include <OgreLight.h>

#include <algorithm>
#include <vector>

namespace {

// What a frame may shade, in whole views or maps, as the program promises it: written out here
// rather than read from the engine, so that a budget raised in the engine fails these tests.
constexpr std::size_t kFrameViews = 32;
constexpr std::size_t kSolidViews = kFrameViews / 2;
constexpr std::size_t kSunMaps = 16;
constexpr std::size_t kCubeFacesPerFace = 8;
constexpr std::size_t kCubeFacesPerFrame = 96;

class DrawBudgetGlTest : public LightsFixture
{
protected:
    // Slabs of 100 m a side, 1 cm apart below the top one at the ground, each covering the
    // whole view and the sun's map; the top one red. Added up to `count`.
    void stack(std::size_t count)
    {
        while (slabs.size() < count) {
            const std::size_t i = slabs.size();
            slabs.push_back(add(Ogre::Vector3(0, 0, -0.01f * float(i)), Ogre::Vector3(100, 100, 0.005f),
                                objectMaterial(i == 0 ? red : grey)));
        }
    }

    static const SolidDrawBudget::Spent& lastPicture()
    {
        return RenderEngine::instance()->solidDrawBudget()->lastPicture();
    }

    const Ogre::ColourValue red{0.9f, 0.1f, 0.1f, 1.0f};
    std::vector<Ogre::Entity*> slabs;
};

} // namespace

// Each slab covers the whole view: a frame draws as many as its budget holds of whole views,
// the nearest, whose colour shows, and no more however many stand behind them.
TEST_F(DrawBudgetGlTest, AFrameDrawsTheNearestStackedSolidsWithinItsBudget)
{
    // Against a frame of one slab: the full-screen passes draw whatever the frame holds.
    stack(1);
    render();
    const std::size_t one = batches();
    const std::size_t views = kSolidViews;
    for (const std::size_t count : {views / 2, views * 3, views * 20}) {
        SCOPED_TRACE(count);
        stack(count);
        const Ogre::Image picture = render();
        EXPECT_EQ(batches() - one, std::min(count, views) - 1) << "the G-buffer's draws";
        EXPECT_EQ(lastPicture().solids, count);
        const Ogre::ColourValue middle = at(picture, Ogre::Vector2(400, 300));
        EXPECT_GT(middle.r, middle.g + 0.3f) << middle;
    }
    Ogre::Image picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/draw_budget_stacked.png"));
}

// Slabs each covering the whole view and lights each reaching the camera, three times as many
// of each as the frame may shade: the frame draws both, and the G-buffer's draws and the light
// passes together cover at most its budget of whole views.
TEST_F(DrawBudgetGlTest, AFramesSolidsAndLightPassesShareItsBudget)
{
    stack(1);
    render();
    const std::size_t bare = batches();
    const std::size_t views = kFrameViews;
    stack(views * 3);
    for (std::size_t i = 0; i < views * 3; ++i) {
        Ogre::Light* light = RenderEngine::instance()->createPointLight();
        light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.05f));
        light->setAttenuation(50, 1, 0, 0);
        place(light, Ogre::Vector3(0, 0, 1));
    }
    const Ogre::Image picture = render();
    const std::size_t solids = lastPicture().drawn;
    ASSERT_GE(solids, 1u);
    ASSERT_GE(batches() - bare + 1, solids);
    const std::size_t lightPasses = batches() - bare + 1 - solids;
    EXPECT_GE(lightPasses, 1u);
    EXPECT_LE(solids + lightPasses, views);
    const Ogre::ColourValue middle = at(picture, Ogre::Vector2(400, 300));
    EXPECT_GT(middle.r, middle.g + 0.3f) << "the nearest slab, lit: " << middle;
}

// Blocks spread over the ground, each covering a little of the view, are all drawn: the budget
// leaves out only what passes it.
TEST_F(DrawBudgetGlTest, SolidsSpreadOutAreAllDrawn)
{
    add(Ogre::Vector3(0, 0, 0.25f), Ogre::Vector3(0.5f, 0.5f, 0.5f), objectMaterial(grey));
    render();
    const std::size_t one = batches();
    std::size_t blocks = 1;
    for (int y = -5; y <= 5; ++y) {
        for (int x = -7; x <= 7; ++x) {
            if (x || y) {
                add(Ogre::Vector3(float(x), float(y), 0.25f), Ogre::Vector3(0.5f, 0.5f, 0.5f), objectMaterial(grey));
                ++blocks;
            }
        }
    }
    render();
    EXPECT_EQ(batches() - one, blocks - 1);
    EXPECT_EQ(lastPicture().drawn, blocks);
    EXPECT_LT(lastPicture().views, float(kSolidViews));
}

// The sun's map fitted around the stack draws as many slabs as its budget holds of whole maps,
// the nearest the sun, and no more however many stand below them.
TEST_F(DrawBudgetGlTest, TheSunsMapDrawsTheNearestStackedCastersWithinItsBudget)
{
    effect->setSsaoEnabled(false);
    effect->setShadowEnabled(true);
    const auto pointSun = [](const Ogre::Vector3& direction) {
        ViewGlobals::sun->getParentSceneNode()->setDirection(direction.normalisedCopy(), Ogre::Node::TS_WORLD);
    };
    const std::size_t maps = kSunMaps;
    const CustomShadowRender& renderer = effect->shadowOwner()->shadowRenderer();
    for (const std::size_t count : {maps / 2, maps * 3, maps * 6}) {
        SCOPED_TRACE(count);
        stack(count);
        // The map drawn whole: the sun turns away and back.
        pointSun(Ogre::Vector3(0.3f, 0.2f, -1));
        render();
        pointSun(Ogre::Vector3(0, 0, -1));
        const std::size_t before = renderer.batchesDrawn();
        render();
        EXPECT_EQ(renderer.batchesDrawn() - before, std::min(count, maps));
    }
}

// A point light's six faces each draw the slabs below it nearest first within their budget:
// twice as many slabs beyond it draw no more.
TEST_F(DrawBudgetGlTest, APointLightsMapDrawsTheNearestStackedCastersWithinItsBudget)
{
    effect->setShadowEnabled(true);
    Ogre::Light* light = RenderEngine::instance()->createPointLight();
    light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.5f));
    light->setAttenuation(10, 1, 0, 0);
    place(light, Ogre::Vector3(0, 0, 3));
    const std::size_t faces = kCubeFacesPerFace;
    std::vector<std::size_t> drawn;
    for (const std::size_t count : {faces * 6, faces * 12}) {
        stack(count);
        const std::size_t before = pointDepthBatches();
        render();
        drawn.push_back(pointDepthBatches() - before);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    // A slab covers the face looking down whole and at least half of each face looking along
    // it: each face draws at most twice its budget's worth of them.
    EXPECT_LE(drawn[0], 6 * 2 * faces);
    EXPECT_GE(drawn[0], faces) << "the face looking down draws its budget";
}

// Sixteen lights each shining on the stack: the maps drawn for one frame cover at most the
// picture's budget of faces, the faces beyond wait for the frames that follow, until every map
// is drawn and a frame draws none; the same when the stack changes under maps already drawn.
TEST_F(DrawBudgetGlTest, ThePointLightsMapsOfAFrameStayWithinItsBudget)
{
    effect->setShadowEnabled(true);
    const std::size_t slabs = kCubeFacesPerFace * 8;
    stack(slabs);
    for (int i = 0; i < 16; ++i) {
        Ogre::Light* light = RenderEngine::instance()->createPointLight();
        light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.05f));
        light->setAttenuation(5, 1, 0, 0);
        place(light, Ogre::Vector3(float(i % 4) - 1.5f, float(i / 4) - 1.5f, 1));
    }
    const PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    const float most = float(kCubeFacesPerFrame);
    for (const char* when : {"the lights new", "a slab added under the maps drawn"}) {
        SCOPED_TRACE(when);
        std::vector<float> frames;
        do {
            render();
            frames.push_back(shared.facesDrawn);
            EXPECT_LE(frames.back(), most);
        } while (frames.back() > 0 && frames.size() < 32);
        EXPECT_GT(frames.size(), 2u) << "the maps drawn over several frames";
        EXPECT_EQ(frames.back(), 0.0f) << "every map drawn";
        stack(slabs + 1);
    }
}
