#include "render_view/DeferredFixture.h"

#include "render/engine/PictureFile.h"

#include <OgreLight.h>

namespace {

const Ogre::ColourValue EdgeGreen(0.0f, 1.0f, 0.0f);

bool isEdge(const Ogre::ColourValue& c)
{
    return std::abs(c.r - EdgeGreen.r) < 0.05f && std::abs(c.g - EdgeGreen.g) < 0.05f &&
           std::abs(c.b - EdgeGreen.b) < 0.05f;
}

// Two cubes A (left) and B (right) on the floor; the outline colour is pure green.
class DeferredOutlineGlTest : public DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        floor();
        a = add(Ogre::Vector3(-4, 0, 1), Ogre::Vector3(2, 2, 2), objectMaterial(grey));
        b = add(Ogre::Vector3(4, 0, 1), Ogre::Vector3(2, 2, 2), objectMaterial(grey));
        effect->setEdgeColour(EdgeGreen);
    }

    // Points 2 px outside each side of a cube's top face, which is its outline from above.
    // The side facing the middle of the screen shows its wall: there the base is the outline.
    std::vector<Ogre::Vector2> ring(float x) const
    {
        const auto outer = [](const Ogre::Vector3& top, float sign) {
            const float a = screen(top).x;
            const float b = screen(Ogre::Vector3(top.x, top.y, 0)).x;
            return Ogre::Vector2((sign > 0 ? std::max(a, b) : std::min(a, b)) + sign * 2, screen(top).y);
        };
        return {outer(Ogre::Vector3(x + 1, 0, 2), 1), outer(Ogre::Vector3(x - 1, 0, 2), -1),
                screen(Ogre::Vector3(x, 1, 2)) - Ogre::Vector2(0, 2),
                screen(Ogre::Vector3(x, -1, 2)) + Ogre::Vector2(0, 2)};
    }

    void expectRing(const Ogre::Image& picture, float x, bool outlined) const
    {
        for (const Ogre::Vector2& p : ring(x))
            EXPECT_EQ(isEdge(at(picture, p)), outlined) << "at " << p << ": " << at(picture, p);
        EXPECT_FALSE(isEdge(at(picture, screen(Ogre::Vector3(x, 0, 2)))));
    }

    Ogre::Entity* a = nullptr;
    Ogre::Entity* b = nullptr;
};

} // namespace

TEST_F(DeferredOutlineGlTest, RingAroundTheSelectedCubeOnly)
{
    RenderEngine* engine = RenderEngine::instance();
    engine->setSelectionOutline({a}, a->getParentSceneNode());
    Ogre::Image picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/deferred_outline_a.png"));
    expectRing(picture, -4, true);
    expectRing(picture, 4, false);

    // The stencil of the first outline must not hide the second.
    engine->setSelectionOutline({b}, b->getParentSceneNode());
    picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/deferred_outline_b.png"));
    expectRing(picture, -4, false);
    expectRing(picture, 4, true);
}

TEST_F(DeferredOutlineGlTest, BatchesOfOutlineAndBoxlessNodes)
{
    render();
    const size_t plain = batches();
    // Three solids, SSAO, blur, sun and the gamma pass.
    EXPECT_EQ(plain, 3u + 4u);

    RenderEngine* engine = RenderEngine::instance();
    engine->setSelectionOutline({a}, a->getParentSceneNode());
    render();
    EXPECT_EQ(batches(), plain + 2) << "one silhouette and one outline quad";

    // No box, or a box without end, gives no rectangle to draw.
    Ogre::SceneNode* empty = scene->getRootSceneNode()->createChildSceneNode();
    Ogre::SceneNode* endless = scene->getRootSceneNode()->createChildSceneNode();
    Ogre::ManualObject* sky = scene->createManualObject();
    sky->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    endless->attachObject(sky);
    for (Ogre::SceneNode* node : {empty, endless}) {
        engine->setSelectionOutline({a}, node);
        render();
        EXPECT_EQ(batches(), plain + 1);
    }
    engine->setSelectionOutline({}, nullptr);
    render();
    EXPECT_EQ(batches(), plain);
}

TEST_F(DeferredOutlineGlTest, HoveredSubEntityIsTintedRedOnce)
{
    const Ogre::Vector2 centre = screen(Ogre::Vector3(-4, 0, 2));
    render();
    const Ogre::ColourValue before = at(read(effect->litColourTexture(), Ogre::PF_FLOAT32_RGBA), centre);
    // A is both listed and hovered: it gets the red tint alone, once.
    RenderEngine::instance()->setHighlightTargets({a}, a->getSubEntity(0));
    render();
    const Ogre::ColourValue after = at(read(effect->litColourTexture(), Ogre::PF_FLOAT32_RGBA), centre);
    EXPECT_NEAR(after.r, before.r * 0.9f + 0.1f, 0.005f);
    EXPECT_NEAR(after.g, before.g * 0.9f, 0.005f);
    EXPECT_NEAR(after.b, before.b * 0.9f, 0.005f);
    // B, listed alone, turns blue.
    RenderEngine::instance()->setHighlightTargets({b}, nullptr);
    render();
    const Ogre::ColourValue blue =
        at(read(effect->litColourTexture(), Ogre::PF_FLOAT32_RGBA), screen(Ogre::Vector3(4, 0, 2)));
    EXPECT_NEAR(blue.b, before.b * 0.9f + 0.1f, 0.005f);
    EXPECT_NEAR(blue.r, before.r * 0.9f, 0.005f);
}

TEST_F(DeferredOutlineGlTest, SimpleModeDrawsNoOutlineOrHighlight)
{
    RenderEngine::instance()->setSelectionOutline({a}, a->getParentSceneNode());
    RenderEngine::instance()->setHighlightTargets({b}, nullptr);
    effect->setSimpleMode(true);
    const Ogre::Image picture = render();
    expectRing(picture, -4, false);
    EXPECT_EQ(batches(), 3u + 4u);
}
