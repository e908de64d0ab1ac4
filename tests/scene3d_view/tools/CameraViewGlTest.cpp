#include "render_view/ViewFixture.h"

#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/tools/CameraHandler.h"

#include <OgreImage.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <QWheelEvent>
#include <OgreRenderWindow.h>

namespace {

// The 3D view as the program starts it: the scene layer's camera handler in slot 0.
class CameraViewGlTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        IView3DService::setCameraHandlerCreator(createCameraHandler);
        ViewFixture::SetUp();
        ASSERT_TRUE(view->startEngine());
    }
    void TearDown() override
    {
        ViewFixture::TearDown();
        IView3DService::setCameraHandlerCreator({});
    }

    Ogre::Image grab()
    {
        // A frame as the engine draws it: through its compositor.
        RenderEngine::instance()->postEffect()->activate();
        Ogre::RenderWindow* window = RenderEngine::instance()->renderWindow();
        window->update();
        Ogre::Image shown(Ogre::PF_BYTE_RGBA, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
        return shown;
    }
};

// Whether some pixel near p is clearly of the channel's colour (0 red, 1 green, 2 blue).
bool channelNear(const Ogre::Image& image, const Ogre::Vector2& p, int channel)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const Ogre::ColourValue c = image.getColourAt(size_t(p.x + dx), size_t(p.y + dy), 0);
            const float values[] = {c.r, c.g, c.b};
            const float others = std::max(values[(channel + 1) % 3], values[(channel + 2) % 3]);
            if (values[channel] > 0.4f && values[channel] > others + 0.25f)
                return true;
        }
    }
    return false;
}

// The pixel at (x, y); a point off the image fails the test and reads black.
Ogre::ColourValue colourAt(const Ogre::Image& image, float x, float y)
{
    if (x < 0 || y < 0 || x >= float(image.getWidth()) || y >= float(image.getHeight())) {
        ADD_FAILURE() << "off the image: " << x << ", " << y;
        return Ogre::ColourValue::Black;
    }
    return image.getColourAt(size_t(x), size_t(y), 0);
}

float brightness(const Ogre::ColourValue& c)
{
    return c.r + c.g + c.b;
}

// The default selection edge: green well above red and blue.
bool isEdgeGreen(const Ogre::ColourValue& c)
{
    return c.g > 0.5f && c.g > c.r + 0.25f && c.g > c.b + 0.25f;
}

} // namespace

TEST_F(CameraViewGlTest, StartShowsGridAxisMarkerAndTheSelectedBox)
{
    ASSERT_NE(service.handler(0), nullptr);
    auto* box = new HouseBox(nullptr, nullptr, 0);
    box->setPosition(Ogre::Vector3(1, 2, 0));
    RenderEngine::instance()->setSelectionOutline({box->entity()}, box->sceneNode());

    Ogre::Image start = grab();
    EXPECT_TRUE(savePicture(start, HOMEDESIGN_ARTEFACT_DIR "/camera_view_start.png"));
    // The selected box stands at the left edge of the start view.
    const Ogre::Vector2 boxAt = ViewGlobals::worldToScreen(Ogre::Vector3(1.5f, 2.5f, 0.5f));
    const Ogre::ColourValue boxColour = start.getColourAt(size_t(boxAt.x), size_t(boxAt.y), 0);
    EXPECT_GT(brightness(boxColour), 1.5f) << boxAt;
    EXPECT_FALSE(isEdgeGreen(boxColour)) << "the outline leaves the box itself alone";

    // Above the horizon the sky shows; between the far grid lines, its ground half.
    const Ogre::ColourValue sky = colourAt(start, start.getWidth() / 2.0f, 8);
    EXPECT_GT(brightness(sky), 2.0f);
    EXPECT_GT(sky.b, sky.r);
    const Ogre::Vector2 cellAt = ViewGlobals::worldToScreen(Ogre::Vector3(6.5f, 3.5f, -0.01f));
    const Ogre::ColourValue ground = colourAt(start, cellAt.x, cellAt.y);
    EXPECT_GT(brightness(ground), 1.2f) << cellAt;
    EXPECT_LT(ground.b - ground.r, sky.b - sky.r) << "ground and sky alike at " << cellAt;

    // Grid lines run behind the box in this view (they crossed it before the compositor
    // tested them against the scene's depth): the middle of its silhouette shows no line.
    for (float dy = -20; dy <= 20; ++dy) {
        for (float dx = -30; dx <= 30; ++dx) {
            const Ogre::ColourValue c = colourAt(start, boxAt.x + dx, boxAt.y + dy);
            ASSERT_GT(brightness(c), 1.5f) << "grid line over the box at " << boxAt + Ogre::Vector2(dx, dy);
        }
    }

    // The outline: an edge-coloured ring just right of the box, then the background again.
    float ring = boxAt.x;
    while (ring < start.getWidth() && !isEdgeGreen(colourAt(start, ring, boxAt.y)))
        ++ring;
    ASSERT_LT(ring, start.getWidth()) << "no outline right of " << boxAt;
    EXPECT_GT(brightness(colourAt(start, ring - 1, boxAt.y)), 1.5f) << "the ring touches the box";
    EXPECT_FALSE(isEdgeGreen(colourAt(start, ring + 12, boxAt.y))) << "the ring is a few pixels wide";

    // The start pose leaves the origin out of sight: look at the marker from nearby.
    ViewGlobals::setCameraPosition(Ogre::Vector3(0.9f, -1.1f, 0.8f));
    ViewGlobals::setCameraDirection(-ViewGlobals::cameraPosition());
    Ogre::Image close = grab();
    EXPECT_TRUE(savePicture(close, HOMEDESIGN_ARTEFACT_DIR "/camera_view_axis_marker.png"));
    // Each arrow's colour shows where its tip projects.
    const Ogre::Vector3 axes[] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
    for (int a = 0; a < 3; ++a) {
        const Ogre::Vector2 tip = ViewGlobals::worldToScreen(axes[a] * 0.26f);
        ASSERT_TRUE(tip.x > 2 && tip.y > 2 && tip.x < close.getWidth() - 3 && tip.y < close.getHeight() - 3) << tip;
        EXPECT_TRUE(channelNear(close, tip, a)) << "axis " << a << " at " << tip;
    }
    box->destroy();
}

TEST_F(CameraViewGlTest, QtEventsInTheViewDriveTheCamera)
{
    QWidget* target = view->renderWidget();
    const Ogre::Vector3 start = ViewGlobals::cameraPosition();
    const Ogre::Vector3 direction = ViewGlobals::cameraDirection();

    // One notch away from the user: 0.6 m along the view.
    QWheelEvent away(QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &away);
    EXPECT_LT(ViewGlobals::cameraPosition().distance(start + direction * 0.6f), 1e-4f);

    // A middle drag pans: the scene follows the pointer.
    const Ogre::Vector3 beforePan = ViewGlobals::cameraPosition();
    const Ogre::Vector3 right = ViewGlobals::cameraRight();
    QTest::mousePress(target, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(150, 100), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drag);
    QTest::mouseRelease(target, Qt::MiddleButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_LT(ViewGlobals::cameraPosition().distance(beforePan - right * 1.0f), 1e-4f);
    EXPECT_LT(ViewGlobals::cameraDirection().distance(direction), 1e-5f);
}
