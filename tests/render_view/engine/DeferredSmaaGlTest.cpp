/*
 * Checks the smoothing pass in two ways: by what it changes in the picture and by how many draws
 * it costs. The first test renders the same scene with SMAA off and on, marks the edges of the
 * unsmoothed picture in a row-by-row mask, and accepts changed pixels only close to a marked one.
 * The second switches SMAA and SSAO through their four combinations and compares the batch count
 * of each frame.
 */
#include "render_view/DeferredFixture.h"

#include "render/engine/PictureFile.h"

#include <algorithm>
#include <cmath>

namespace {

using DeferredSmaaGlTest = DeferredFixture;

// Largest of the three colour differences in whole steps of 1/255, alpha ignored: 0.20 against
// 0.24 gives 10. Taking two images lets it compare neighbours within one picture as well as the
// same pixel in two.
int difference(Ogre::Image& a, size_t ax, size_t ay, Ogre::Image& b, size_t bx, size_t by)
{
    const Ogre::ColourValue ca = a.getColourAt(ax, ay, 0);
    const Ogre::ColourValue cb = b.getColourAt(bx, by, 0);
    const float d = std::max({std::abs(ca.r - cb.r), std::abs(ca.g - cb.g), std::abs(ca.b - cb.b)});
    return int(std::lround(d * 255));
}

// Both pixels of every neighbour pair that differs clearly: the edges SMAA may touch.
std::vector<bool> edgePixels(Ogre::Image& image)
{
    const size_t w = image.getWidth();
    const size_t h = image.getHeight();
    std::vector<bool> edges(w * h, false);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            // Looking only right and down visits each neighbour pair once; both its pixels are
            // marked, and the bound skips the last column.
            if (x + 1 < w && difference(image, x, y, image, x + 1, y) > 8)
                edges[y * w + x] = edges[y * w + x + 1] = true;
            if (y + 1 < h && difference(image, x, y, image, x, y + 1) > 8)
                edges[y * w + x] = edges[(y + 1) * w + x] = true;
        }
    }
    return edges;
}

// Searches a square, so with radius 2 a pixel two steps away diagonally still counts as near.
bool nearEdge(const std::vector<bool>& edges, size_t w, size_t h, size_t x, size_t y, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Signed, because x - radius can fall below zero at the border, where size_t would
            // wrap round.
            const long nx = long(x) + dx;
            const long ny = long(y) + dy;
            if (nx >= 0 && ny >= 0 && nx < long(w) && ny < long(h) && edges[size_t(ny) * w + size_t(nx)])
                return true;
        }
    }
    return false;
}

} // namespace

// A bright cube turned 30 degrees on a dark floor: long slanted, aliased edges.
TEST_F(DeferredSmaaGlTest, OnAndOffDifferOnlyNearEdges)
{
    add(Ogre::Vector3(0, 0, -0.5f), Ogre::Vector3(40, 40, 1), objectMaterial(Ogre::ColourValue(0.05f, 0.05f, 0.05f)));
    Ogre::Entity* cube = add(Ogre::Vector3(0, 0, 1), Ogre::Vector3(8, 8, 2), objectMaterial(Ogre::ColourValue(1, 1, 1)));
    cube->getParentSceneNode()->roll(Ogre::Degree(30));
    // Must come before SMAA is switched on: this picture is both the reference and the source of
    // the edge mask.
    Ogre::Image plain = render();
    effect->setSmaaEnabled(true);
    Ogre::Image smooth = render();
    EXPECT_TRUE(savePicture(plain, HOMEDESIGN_ARTEFACT_DIR "/deferred_smaa_off.png"));
    EXPECT_TRUE(savePicture(smooth, HOMEDESIGN_ARTEFACT_DIR "/deferred_smaa_on.png"));

    const size_t w = plain.getWidth();
    const size_t h = plain.getHeight();
    const std::vector<bool> edges = edgePixels(plain);
    size_t changed = 0;
    size_t strayed = 0;
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            // One step of 1/255 is tolerated as rounding.
            if (difference(plain, x, y, smooth, x, y) <= 1)
                continue;
            ++changed;
            if (!nearEdge(edges, w, h, x, y, 2)) {
                ++strayed;
                ADD_FAILURE_AT(__FILE__, __LINE__) << "changed away from any edge at " << x << ", " << y;
                // Ends the test at the sixth stray pixel, so a picture that is wrong all over
                // doesn't flood the log.
                if (strayed > 5)
                    return;
            }
        }
    }
    // The slanted outline is several hundred pixels long: the smoothing must show along it.
    EXPECT_GT(changed, 300u);
}

// Full-screen draws per frame: SSAO, blur and sun, then either the gamma pass or the three
// SMAA passes; one batch per solid besides.
TEST_F(DeferredSmaaGlTest, FullScreenPassCounts)
{
    floor();
    add(Ogre::Vector3(0, 0, 1), Ogre::Vector3(2, 2, 2), objectMaterial(grey));
    // SSAO and its blur add two passes, and SMAA replaces one gamma pass with three: both on gives
    // 2 + 1 + 3 = 6, both off 1 + 1 = 2. The two rows with 4 reach it by different passes.
    const struct
    {
        bool smaa;
        bool ssao;
        size_t screenPasses;
    } cases[] = {{false, true, 4}, {true, true, 6}, {true, false, 4}, {false, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("smaa ") + (c.smaa ? "on" : "off") + ", ssao " + (c.ssao ? "on" : "off"));
        // Both switches are set for each row, since the effect keeps its state from the row
        // before.
        effect->setSmaaEnabled(c.smaa);
        effect->setSsaoEnabled(c.ssao);
        render();
        // The 2 stands for the floor and the cube, so with both effects on the frame has 8
        // batches.
        EXPECT_EQ(batches(), 2u + c.screenPasses);
    }
}
