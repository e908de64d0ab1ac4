#include "scene3d/OpeningObject3d.h"
#include "scene3d/PlacedObject3d.h"
#include "scene3d/SceneCounts.h"
#include "scene3d_view/GizmoPictures.h"
#include "scene3d_view/GlGizmoFixture.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeWindow.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/GizmoPick.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/MoveInPlaneHandler.h"
#include "scene3d/tools/ResizeInPlaneHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <QDir>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Something turnable that is no entity, offering only the z axis, as the sun's proxy does.
struct ZOnlyRotatable : DestroySender, IRotatable3DEntity
{
    void setPosition3d(const Ogre::Vector3& p) override { position = p; }
    Ogre::Vector3 position3d() override { return position; }
    void setOrientation(const Ogre::Quaternion& q) override { orientation3 = q; }
    Ogre::Quaternion orientation() override { return orientation3; }
    int rotationAxes() override { return 4; }
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation3 = Ogre::Quaternion::IDENTITY;
};

// The rotate tool in slot 1 on the furniture object.
class Rotate3DViewHandlerTest : public GlGizmoFixture
{
protected:
    void SetUp() override
    {
        GlGizmoFixture::SetUp();
        service.setHandler(&tool, 1);
        tool.setTarget(entity, object);
    }
    void TearDown() override
    {
        service.setHandler(nullptr, 1);
        owned.reset();
        GlGizmoFixture::TearDown();
    }

    // The point at the rings' radius at 45 degrees between the given axes, on the camera side:
    // on the ring that lies in their plane.
    Ogre::Vector3 ringPoint(const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        const float r = tool.gizmoScale();
        return entity->position3d() + (a + b).normalisedCopy() * r;
    }

    // Degrees about +z of a turn about the z axis only.
    static float turnAboutZ(const Ogre::Quaternion& q)
    {
        EXPECT_NEAR(q.x, 0, 1e-5f);
        EXPECT_NEAR(q.y, 0, 1e-5f);
        return float(2 * std::atan2(q.z, q.w) * 180 / M_PI);
    }

    // Made and ended while the engine runs.
    std::unique_ptr<Rotate3DViewHandler> owned = std::make_unique<Rotate3DViewHandler>();
    Rotate3DViewHandler& tool = *owned;
};

TEST_F(Rotate3DViewHandlerTest, NinetyPixelsAlongTheTangentTurnNinetyDegreesAcrossItNone)
{
    const QPoint from = pixelOf(ringPoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    bool consumed = false;
    press(tool, from, View3DLeftButton, &consumed);
    ASSERT_TRUE(consumed);
    ASSERT_EQ(tool.pickedRing(), 2);

    // The ring's tangent on screen where the press meets it, from the same projections the
    // tool uses.
    Ogre::Vector3 hit;
    ASSERT_EQ(tool.pickRing(rayAt(from), hit), 2);
    const Ogre::Vector3 t = Ogre::Vector3::UNIT_Z.crossProduct(hit.normalisedCopy());
    const Ogre::Vector2 direction = (ViewGlobals::worldToScreen(hit + t) - ViewGlobals::worldToScreen(hit)).normalisedCopy();
    const QPoint along = from + QPoint(int(std::lround(direction.x * 90)), int(std::lround(direction.y * 90)));
    moveTo(tool, along);
    const Ogre::Quaternion dragged = entity->orientation();
    // Rounding the pixels sent costs at most half a pixel each way: half a degree.
    EXPECT_NEAR(turnAboutZ(dragged), 90, 0.75f) << dragged;

    const QPoint across = from + QPoint(int(std::lround(-direction.y * 90)), int(std::lround(direction.x * 90)));
    moveTo(tool, across);
    EXPECT_NEAR(turnAboutZ(entity->orientation()), 0, 0.75f);

    moveTo(tool, along);
    EXPECT_TRUE(release(tool, along));
    EXPECT_EQ(tool.pickedRing(), Rotate3DViewHandler::NoRing);
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    commands.redo();
    EXPECT_TRUE(entity->orientation().equals(dragged, Ogre::Degree(1e-3f)));
}

TEST_F(Rotate3DViewHandlerTest, AZOnlyTargetShowsAndPicksOnlyTheZRing)
{
    auto* proxy = new ZOnlyRotatable;
    tool.setTarget(proxy, proxy);
    EXPECT_FALSE(tool.ring(0)->entity()->isVisible());
    EXPECT_FALSE(tool.ring(1)->entity()->isVisible());
    EXPECT_TRUE(tool.ring(2)->entity()->isVisible());

    struct Case
    {
        Ogre::Vector3 a, b;
        int ring;
    };
    // Points where the x and y rings would be; and one on the z ring.
    for (const Case& c : {Case{Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Y, Rotate3DViewHandler::NoRing},
                          Case{Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z, Rotate3DViewHandler::NoRing},
                          Case{Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y, 2}}) {
        const Ogre::Ray ray = rayAt(pixelOf(ringPoint(c.a, c.b)));
        Ogre::Vector3 hit;
        EXPECT_EQ(tool.pickRing(ray, hit), c.ring);
    }
    tool.clearTarget();
    proxy->destroy();
}

// The rings keep their size on screen, and so does the margin by which a press may pass a
// ring and still take it: a few pixels, whatever the distance.
TEST_F(Rotate3DViewHandlerTest, TheRingsGrowWithDepthWhileThePickMarginStaysInPixels)
{
    EXPECT_NEAR(tool.gizmoScale(), 1.5f, 1e-5f);
    EXPECT_TRUE(tool.gizmoRoot()->getScale().positionEquals(Ogre::Vector3(1.5f), 1e-5f));
    // Only the z ring, so that no other ring lies near the pixels tried.
    auto* proxy = new ZOnlyRotatable;
    tool.setTarget(proxy, proxy);
    const Ogre::Viewport* viewport = ViewGlobals::viewport;
    for (float distance : {10.0f, 4.0f}) {
        lookFrom(Ogre::Vector3(0, -distance, 0.5f), Ogre::Vector3(0, 1, 0));
        const float s = tool.gizmoScale();
        EXPECT_NEAR(s, 0.15f * distance, 1e-5f);
        EXPECT_TRUE(tool.gizmoRoot()->getScale().positionEquals(Ogre::Vector3(s), 1e-5f));
        // Above the middle, the band's topmost edge is that of its near or its far side.
        const float x = ViewGlobals::worldToScreen(Ogre::Vector3::ZERO).x;
        float top = std::numeric_limits<float>::max();
        for (float y : {-1.01f * s, 1.01f * s})
            top = std::min(top, ViewGlobals::worldToScreen(Ogre::Vector3(0, y, 0.05f * s)).y);
        for (float above : {1.5f, 2.5f, 4.0f, 8.0f}) {
            const Ogre::Ray ray = ViewGlobals::camera->getCameraToViewportRay(
                x / float(viewport->getActualWidth()), (top - above) / float(viewport->getActualHeight()));
            Ogre::Vector3 hit;
            EXPECT_EQ(tool.pickRing(ray, hit), above < GizmoPickMarginPixels ? 2 : Rotate3DViewHandler::NoRing)
                << above << " pixels above the band at " << distance << " m";
        }
    }
    tool.clearTarget();
    proxy->destroy();
}

// Escape in the tool empties the slots on the next tick: the turn in progress must be
// undone there, with no undo step, and the next target must not be touched.
TEST_F(Rotate3DViewHandlerTest, EscapeMidDragRestoresTheOrientationAndRecordsNothing)
{
    const QPoint from = pixelOf(ringPoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    press(tool, from);
    moveTo(tool, from + QPoint(0, 60));
    ASSERT_FALSE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1)));

    View3DKeyEvent escape;
    escape.virtualKey = 27;
    service.keyPressed(&escape);
    DeferredCallQueue::run();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    EXPECT_EQ(tool.pickedRing(), Rotate3DViewHandler::NoRing);

    HomeObject* other = makeObject();
    PlacedObject3d* otherObject = show(other);
    service.setHandler(&tool, 1);
    tool.setTarget(other, otherObject);
    moveTo(tool, from + QPoint(0, 90));
    release(tool, from + QPoint(0, 90));
    EXPECT_TRUE(other->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Rotate3DViewHandlerTest, ClearTargetMidDragRestoresAndAnUnmovedPressRecordsTheSameTurn)
{
    const QPoint from = pixelOf(ringPoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    press(tool, from);
    moveTo(tool, from + QPoint(0, 60));
    tool.clearTarget();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    EXPECT_FALSE(release(tool, from));

    service.setHandler(&tool, 1);
    tool.setTarget(entity, object);
    press(tool, from);
    EXPECT_TRUE(release(tool, from, View3DRightButton));
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
}

TEST_F(GlGizmoFixture, ADeletedRotateToolLeavesNothingInTheScene)
{
    const SceneCounts before = sceneCounts(scene);
    {
        Rotate3DViewHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(entity, object);
        moveTo(tool, QPoint(400, 300));
        service.setHandler(nullptr, 1);
    }
    EXPECT_EQ(sceneCounts(scene), before);
}

} // namespace

namespace {

const Ogre::ColourValue Red(1, 0, 0), Green(0, 1, 0), Blue(0, 0, 1);

// Seen from the front left and above, so that every gizmo part shows.
class GizmoPictureTest : public GlGizmoFixture
{
protected:
    void SetUp() override
    {
        GlGizmoFixture::SetUp();
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        lookFrom(Ogre::Vector3(-3, -6, 3.5f), Ogre::Vector3(3, 6, -3));
    }
};

TEST_F(GizmoPictureTest, MoveArrowsShowTheirAxisColours)
{
    Move3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(object, entity);
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_move.png"));
    const Ogre::ColourValue colours[3] = {Red, Green, Blue};
    for (int k = 0; k < 3; ++k) {
        Ogre::SceneNode* node = tool.arrow(k)->sceneNode();
        const Ogre::Vector3 axis = node->_getDerivedOrientation() * (k == 0 ? Ogre::Vector3::UNIT_X : k == 1 ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z);
        // Along the shaft, just short of the cone's tip.
        const Ogre::Vector3 tip = node->_getDerivedPosition() + axis * node->_getDerivedScale().x * 0.35f;
        EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen(tip), colours[k])) << k;
    }
    service.setHandler(nullptr, 1);
}

TEST_F(GizmoPictureTest, RotateRingsShowTheirAxisColours)
{
    Rotate3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(entity, object);
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_rotate.png"));
    const float r = tool.gizmoScale();
    const float c = r * std::sqrt(0.5f);
    // Ring points at 45 degrees in each ring's plane, on the camera's side.
    EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen({0, -c, c}), Red));
    EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen({-c, 0, c}), Green));
    EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen({-c, -c, 0}), Blue));
    service.setHandler(nullptr, 1);
}

// After a drag on the -x handle, so that the label measures the width and the handles have
// followed the grown object.
TEST_F(GizmoPictureTest, ScaleHandlesShowTheirAxisColoursAndTheLabelItsCaption)
{
    Scale3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(entity, entity);
    const QPoint from = pixelOf(tool.handles()[1]->worldBounds().getCenter());
    press(tool, from);
    ASSERT_TRUE(tool.isDragging());
    moveTo(tool, from - QPoint(25, 0));
    ASSERT_GT(entity->scale3d().x, 1.05f);
    ASSERT_TRUE(tool.label()->isVisible());
    ASSERT_NE(tool.label()->text(), nullptr);
    // Released, and the mouse off the gizmo: no handle is lit, the label stays.
    release(tool, from - QPoint(25, 0));
    moveTo(tool, QPoint(5, 5));

    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_scale.png"));
    const Ogre::ColourValue colours[3] = {Red, Green, Blue};
    // Gizmos draw over the scene: every handle shows, the far ones too.
    for (int part = 0; part < 6; ++part)
        EXPECT_TRUE(colourDominates(shot, ViewGlobals::worldToScreen(tool.handles()[part]->worldBounds().getCenter()),
                                    colours[part / 2]))
            << part;
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(entity->scale3d().x));
    EXPECT_TRUE(boxShowsCaption(shot, tool.label()->text()));
    service.setHandler(nullptr, 1);
}

} // namespace

namespace {

// A window 1.2 m wide and high on a 4 m wall along x, its sill 0.9 m up, seen from the front.
class InPlanePictureTest : public GizmoPictureTest
{
protected:
    void SetUp() override
    {
        GizmoPictureTest::SetUp();
        lookFrom(Ogre::Vector3(1.6f, -5, 1.5f), Ogre::Vector3(0, 1, 0));
        HomeWall* wall = walls.add({0, 0}, {4, 0});
        window = new HomeWindow;
        wall->addAttachment(window);
        window->setPositionInPlane({1, 0.9f});
        window->setSizeInPlane(1.2f, 1.2f);
        opening = new OpeningObject(window);
        opening->initialise();
    }
    void TearDown() override
    {
        if (opening)
            opening->destroy();
        GizmoPictureTest::TearDown();
    }

    WallSet walls;
    HomeWindow* window = nullptr;
    WeakRef<OpeningObject> opening;
};

const Ogre::ColourValue GizmoBlue(0, 0.6f, 1);

TEST_F(InPlanePictureTest, MoveArrowsBesideAndBelowTheWindow)
{
    MoveInPlaneHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(opening.get());
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_move_in_plane.png"));
    for (NativeMeshObject* arrow : {tool.horizontalArrow(), tool.verticalArrow()})
        EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen(arrow->worldBounds().getCenter()), GizmoBlue));
    // Below the window and above the floor.
    EXPECT_GT(tool.verticalArrow()->worldBounds().getMinimum().z, 0.4f);
    EXPECT_LT(tool.verticalArrow()->worldBounds().getMaximum().z, 0.9f);
    service.setHandler(nullptr, 1);
}

TEST_F(InPlanePictureTest, ResizeHandlesOnEveryEdge)
{
    ResizeInPlaneHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(opening.get());
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_resize_in_plane.png"));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen(tool.handle(k)->worldBounds().getCenter()), GizmoBlue))
            << k;
    service.setHandler(nullptr, 1);
}

} // namespace

namespace {

// A measured length of 0.7509 m just in front of the furniture object, seen from the front
// left, so that the label's box stands on the lit object.
class DistanceLabelPictureTest : public GizmoPictureTest
{
protected:
    const Ogre::Vector3 a{-0.375f, -0.6f, 0.5f};
    const Ogre::Vector3 b{-0.375f + 0.7509f, -0.6f, 0.5f};
};

TEST_F(DistanceLabelPictureTest, TheBoxIsCentredOnTheMidpointWhenSetAndStaysWhenTheCameraMoves)
{
    std::string name;
    {
        DistanceLabel label;
        Ogre::OverlayElement* box = label.text();
        ASSERT_NE(box, nullptr);
        name = box->getName();
        label.setPoints(a, b);
        const Ogre::Vector2 m = ViewGlobals::worldToScreen((a + b) / 2);
        EXPECT_EQ(box->getMetricsMode(), Ogre::GMM_PIXELS);
        EXPECT_EQ(box->getLeft(), std::trunc(m.x) - 30);
        EXPECT_EQ(box->getTop(), std::trunc(m.y) - 12);
        EXPECT_EQ(box->getWidth(), 60);
        EXPECT_EQ(box->getHeight(), 24);
        EXPECT_TRUE(box->isVisible());
        auto* caption = static_cast<Ogre::OverlayContainer*>(box)->getChild(name + "/LabelCaption");
        EXPECT_EQ(std::string(caption->getCaption()), "750mm");

        lookFrom(Ogre::Vector3(2, -8, 1), Ogre::Vector3(-0.2f, 1, 0));
        RenderEngine::instance()->renderWindow()->update();
        EXPECT_FALSE(ViewGlobals::worldToScreen((a + b) / 2).positionEquals(m, 5));
        EXPECT_EQ(box->getLeft(), std::trunc(m.x) - 30);
        EXPECT_EQ(box->getTop(), std::trunc(m.y) - 12);

        label.setVisible(false);
        EXPECT_FALSE(box->isVisible());
    }
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement(name));
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement(name + "/LabelCaption"));
}

TEST_F(DistanceLabelPictureTest, TheBoxShowsItsCaptionOverTheFinishedFrame)
{
    DistanceLabel label;
    ASSERT_NE(label.text(), nullptr);
    label.setPoints(a, b);
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/distance_label.png"));

    const Ogre::OverlayElement* box = label.text();
    EXPECT_TRUE(boxShowsCaption(shot, box));
    // Just left of the box the lit object shows undimmed.
    int outsideLit = 0;
    for (int y = int(box->getTop()) + 2; y < int(box->getTop() + box->getHeight()) - 2; ++y) {
        const Ogre::ColourValue c = shot.getColourAt(size_t(box->getLeft() - 3), size_t(y), 0);
        outsideLit += c.r > 0.45f && c.g > 0.45f && c.b > 0.45f;
    }
    EXPECT_GT(outsideLit, int(box->getHeight()) / 2);
}

} // namespace
