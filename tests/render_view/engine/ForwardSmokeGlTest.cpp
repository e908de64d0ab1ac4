/*
 * Draws one small scene into a render texture and into the engine's window, reads both pictures
 * back and puts them through the same checks. The fixture builds the scene and keeps the world
 * positions of a marker and a line; the test projects these to pixels, and the shared check looks
 * for their colours there. Both pictures must be 800 x 600, because the check mirrors its points
 * within that size.
 */
#include "render_view/ViewFixture.h"

#include "render/TestMeshes.h"
#include "render/engine/PictureFile.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/LineObject.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QDir>

namespace {

const Ogre::ColourValue MarkerGreen(0.0f, 1.0f, 0.0f);
const Ogre::ColourValue LineRed(1.0f, 0.0f, 0.0f);

// Floor, box, a grid line and a marker that must land top-left, seen from above with
// screen up along +y and screen right along +x.
class ForwardSmokeGlTest : public ViewFixture
{
protected:
    // If an assertion fails here, googletest skips the test body but still calls TearDown, so line
    // and cube may then be null.
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(view->startEngine());
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(HOMEDESIGN_TEST_DATA "/smoke", "FileSystem", "Smoke");
        // Adding the location only registers the folder; initialising the group parses its
        // scripts, which must happen before entities ask for materials defined there.
        groups.initialiseResourceGroup("Smoke");
        scene = ViewGlobals::sceneManager();
        cube = makeTwoPartCube("smokeCube");
        ViewGlobals::viewport->setBackgroundColour(Ogre::ColourValue::Black);
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, 0, 20));
        // Exactly straight down would leave the screen's up direction open. The slight lean
        // towards +y settles it, and from a height of 20 shifts the point looked at by only 0.02.
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 0.001f, -1));

        // Centred at -0.05 and 0.1 thick, the floor has its top at z = 0, where the box and the
        // marker stand.
        add(Ogre::Vector3(0, 0, -0.05f), Ogre::Vector3(30, 30, 0.1f), "smoke_lit", Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        add(Ogre::Vector3(4, -2, 0.5f), Ogre::Vector3(2, 2, 1), "smoke_lit", Ogre::ColourValue(0.2f, 0.3f, 1.0f));
        markerAt = Ogre::Vector3(-6, 4, 0.5f);
        add(markerAt, Ogre::Vector3(1, 1, 1), "editor_line", MarkerGreen);
        // The middle of the line from x = -10 to x = 10, so its projection falls on the line
        // itself. At z = 0.2 the line is clear of the floor's surface.
        lineAt = Ogre::Vector3(0, -5, 0.2f);
        line = std::make_unique<LineObject>(
            std::vector<Ogre::Vector3>{Ogre::Vector3(-10, -5, 0.2f), Ogre::Vector3(10, -5, 0.2f)});
        line->setColour(LineRed);
    }
    void TearDown() override
    {
        // The line and the mesh reference are let go while the base fixture is still up, since
        // both hold on to Ogre objects.
        line.reset();
        cube.reset();
        ViewFixture::TearDown();
    }

    void add(const Ogre::Vector3& position, const Ogre::Vector3& scale, const char* material,
             const Ogre::ColourValue& colour)
    {
        Ogre::Entity* entity = scene->createEntity(cube);
        // The material comes before the colour: setMaterialName replaces the material on every
        // part, and with it a colour set on the earlier one.
        entity->setMaterialName(material);
        setEntityColour(entity, colour);
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(position);
        node->setScale(scale);
        node->attachObject(entity);
    }

    Ogre::SceneManager* scene = nullptr;
    Ogre::MeshPtr cube;
    std::unique_ptr<LineObject> line;
    Ogre::Vector3 markerAt;
    Ogre::Vector3 lineAt;
};

// Compares red, green and blue, each to within 0.1, about 25 steps of 255; alpha is ignored.
bool near(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

// What the finished picture must show, whichever target it was drawn into.
void expectScene(const Ogre::Image& image, const Ogre::Vector2& marker, const Ogre::Vector2& line)
{
    // Coordinates are cut to whole pixels, so 251.7 reads column 251.
    const auto colourAt = [&](float x, float y) { return image.getColourAt(size_t(x), size_t(y), 0); };
    // Left of 400 and above 300 is the top-left quarter. This also keeps the mirrored points below
    // apart from the marker: x = 250 would mirror to 550.
    EXPECT_LT(marker.x, 400.0f);
    EXPECT_LT(marker.y, 300.0f);
    EXPECT_TRUE(near(colourAt(marker.x, marker.y), MarkerGreen)) << colourAt(marker.x, marker.y);
    // Mirrored the other way round it would land here.
    EXPECT_FALSE(near(colourAt(800 - marker.x, marker.y), MarkerGreen));
    EXPECT_FALSE(near(colourAt(marker.x, 600 - marker.y), MarkerGreen));
    // A thin line may be drawn a pixel or so off its projected centre, so one red pixel within two
    // rows either way is enough.
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy)
        red = red || near(colourAt(line.x, line.y + dy), LineRed);
    EXPECT_TRUE(red) << "no line near " << line;
    // The floor is lit grey, not the background.
    const Ogre::ColourValue floor = colourAt(700, 550);
    EXPECT_GT(floor.r, 0.2f);
    // Red and blue nearly equal means grey; the brightness above rules out the black background.
    EXPECT_NEAR(floor.r, floor.b, 0.05f);
}

} // namespace

TEST_F(ForwardSmokeGlTest, TextureAndWindowShowTheSceneTheRightWayUp)
{
    // Projected once with the view's camera; the texture has the view's size and uses the same
    // camera, so the points hold for both pictures.
    const Ogre::Vector2 marker = ViewGlobals::worldToScreen(markerAt);
    const Ogre::Vector2 lineCentre = ViewGlobals::worldToScreen(lineAt);

    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "smokeTarget", "Smoke", Ogre::TEX_TYPE_2D, 800, 600, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    Ogre::Viewport* viewport = target->addViewport(ViewGlobals::camera);
    // Each viewport has its own background, so the black set on the view's does not reach this
    // one.
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    target->update();
    Ogre::Image picture(Ogre::PF_BYTE_RGBA, 800, 600);
    texture->getBuffer()->blitToMemory(picture.getPixelBox());
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    // Saved ahead of the checks, so the picture is there to look at when they fail.
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/forward_smoke.png"));
    {
        // The check is shared, so the trace tells which of the two pictures a failure belongs to.
        SCOPED_TRACE("render texture");
        expectScene(picture, marker, lineCentre);
    }

    Ogre::RenderWindow* window = RenderEngine::instance()->renderWindow();
    window->update();
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, 800, 600);
    window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
    EXPECT_TRUE(savePicture(shown, HOMEDESIGN_ARTEFACT_DIR "/forward_smoke_window.png"));
    {
        SCOPED_TRACE("render window");
        expectScene(shown, marker, lineCentre);
    }
    // This viewport refers to the view's camera, so it is removed before the fixture is torn down.
    target->removeAllViewports();
}
