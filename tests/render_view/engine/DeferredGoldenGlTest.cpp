/*
 * Renders one fixed scene, compares it pixel by pixel with a stored PNG and fails when too many
 * pixels are visibly off or when the average drift is too large. The comparison yields both
 * figures and a difference picture, which is written to disk only when a limit is passed. A
 * separate test without the fixture starts a view of its own, because it has to change a setting
 * before the engine exists, and it takes down the view, the engine and the service registry
 * itself.
 */
#include "render_view/DeferredFixture.h"

#include "document/environment/RenderSetting.h"
#include "render/engine/PictureFile.h"

#include <OgreLight.h>
#include <QFile>

#include <OgreDataStream.h>

#include <cstdlib>
#include <fstream>

namespace {

using DeferredGoldenGlTest = DeferredFixture;

struct ImageDifference
{
    double offShare = 0;  // share of pixels with a channel off by more than 8/255
    double mean = 0;      // mean channel difference, in 1/255
    Ogre::Image diff;
};

// Walks the size of `actual` and reads `golden` at the same coordinates, so the caller must have
// checked that both sizes match. Alpha is ignored.
ImageDifference compare(const Ogre::Image& actual, const Ogre::Image& golden)
{
    ImageDifference result;
    const size_t w = actual.getWidth();
    const size_t h = actual.getHeight();
    result.diff = Ogre::Image(Ogre::PF_BYTE_RGBA, uint32_t(w), uint32_t(h));
    size_t off = 0;
    double sum = 0;
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const Ogre::ColourValue a = actual.getColourAt(x, y, 0);
            const Ogre::ColourValue g = golden.getColourAt(x, y, 0);
            const float d[3] = {std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b)};
            const float worst = std::max({d[0], d[1], d[2]});
            // One bad channel is enough: a difference of 0.04 (10.2/255) counts, 0.03 (7.65/255)
            // does not.
            if (worst > 8.0f / 255)
                ++off;
            sum += (d[0] + d[1] + d[2]) * 255.0 / 3;
            // Differences are amplified eightfold to be visible as red on black; from 1/8, about
            // 32/255, the red is full.
            result.diff.setColourAt(Ogre::ColourValue(std::min(worst * 8, 1.0f), 0, 0, 1), x, y, 0);
        }
    }
    result.offShare = double(off) / double(w * h);
    result.mean = sum / double(w * h);
    return result;
}

} // namespace

// Cubes on a floor under the sun, with ambient occlusion and one outlined cube. The golden is
// rewritten when HOMEDESIGN_UPDATE_GOLDEN is set; look at it before keeping it.
TEST_F(DeferredGoldenGlTest, CubesOnAFloorWithOneOutlined)
{
    ViewGlobals::sun->getParentSceneNode()->setDirection(Ogre::Vector3(0.3f, -0.4f, -1).normalisedCopy(),
                                                         Ogre::Node::TS_WORLD);
    // From (0, -14, 14) along (0, 1, -1) the view meets the ground at the origin, where the cubes
    // stand.
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -14, 14));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, -1).normalisedCopy());
    // The floor's top is at z = 0; each cube's centre is half its size above it.
    add(Ogre::Vector3(0, 0, -0.5f), Ogre::Vector3(30, 30, 1), objectMaterial(Ogre::ColourValue(0.3f, 0.3f, 0.28f)));
    add(Ogre::Vector3(-4, 0, 1), Ogre::Vector3(2, 2, 2), objectMaterial(Ogre::ColourValue(0.8f, 0.2f, 0.2f)));
    Ogre::Entity* selected =
        add(Ogre::Vector3(0, 2, 1.5f), Ogre::Vector3(3, 3, 3), objectMaterial(Ogre::ColourValue(0.2f, 0.4f, 0.8f), 0.6f, 0.3f));
    add(Ogre::Vector3(4, -1, 0.75f), Ogre::Vector3(1.5f, 1.5f, 1.5f), objectMaterial(Ogre::ColourValue(0.3f, 0.7f, 0.3f)));
    RenderEngine::instance()->setSelectionOutline({selected}, selected->getParentSceneNode());

    Ogre::Image actual = render();
    EXPECT_TRUE(savePicture(actual, HOMEDESIGN_ARTEFACT_DIR "/deferred_golden_actual.png"));
    const char* goldenPath = HOMEDESIGN_TEST_DATA "/golden/deferred_scene.png";
    // Written before the golden is loaded, so an updating run compares the picture with itself.
    if (std::getenv("HOMEDESIGN_UPDATE_GOLDEN"))
        EXPECT_TRUE(savePicture(actual, goldenPath));
    ASSERT_TRUE(QFile::exists(goldenPath));
    std::ifstream file(goldenPath, std::ios::binary);
    // `false` keeps the stream from deleting `file`, which is a local variable.
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
    Ogre::Image golden;
    golden.load(stream, "png");
    ASSERT_EQ(golden.getWidth(), actual.getWidth());
    ASSERT_EQ(golden.getHeight(), actual.getHeight());
    ImageDifference difference = compare(actual, golden);
    // The limits complement each other: a uniform shift of 5/255 leaves offShare at 0 but gives a
    // mean of 5, while 2% of pixels off by 20/255 give a mean of only 0.4.
    if (difference.offShare > 0.01 || difference.mean > 1.5)
        EXPECT_TRUE(savePicture(difference.diff, HOMEDESIGN_ARTEFACT_DIR "/deferred_golden_diff.png"));
    EXPECT_LE(difference.offShare, 0.01);
    EXPECT_LE(difference.mean, 1.5);
}

TEST(DeferredSettingTest, ChangeBeforeTheStartAppliesWhenTheEngineIsInitialised)
{
    RenderSetting* setting = RenderSetting::instance();
    setting->setScalarField("enableSsao", 0);
    IView3DService service;
    ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
    auto* view = new Q3DView;
    view->resize(802, 602);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(view->startEngine());
    EXPECT_FALSE(RenderEngine::instance()->postEffect()->ssaoEnabled());
    // With the engine running, the same setting must reach the effect at once.
    setting->setScalarField("enableSsao", 1);
    EXPECT_TRUE(RenderEngine::instance()->postEffect()->ssaoEnabled());
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
}
