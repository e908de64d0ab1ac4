/*
 * Drives PowerLineCreator with made-up mouse events over a wall and a floor, then reads the
 * outcome from the current document, the undo list and the tool's overlays. A test activates the
 * tool, clicks points and deactivates it. Until then the line is a preview, and deactivating
 * either turns it into a lasting line with one undo step or drops it. Events pass through the
 * fixture's view, so a click is given as a world position and the tool finds for itself what lies
 * under the mouse.
 */
#include "scene3d_view/WallToolFixture.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/PolylineObject.h"
#include "render/scene/IView3D.h"
#include "scene3d/objects/LineBase3dObject.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/PowerLineCreator.h"

#include "scene3d_view/GizmoPictures.h"

#include "render/engine/PictureFile.h"

#include <Overlay/OgreOverlayContainer.h>

#include <QDir>

#include <algorithm>
#include <climits>


namespace {

// A 6 m wall along x with its face 0 at y = -0.1 and a floor in front of it, seen from 5 m
// in front of the face at 1.3 m.
class PowerLineCreateGlTest : public WallToolFixture
{
protected:
    void SetUp() override
    {
        WallToolFixture::SetUp();
        // The floor ends at y = -0.1, exactly where face 0 stands, so floor and wall meet without
        // a gap for the mouse to fall through.
        auto* floor = new HomeArea;
        for (const Vector2& corner : {Vector2(0, -4), Vector2(6, -4), Vector2(6, -0.1f), Vector2(0, -0.1f)}) {
            auto* p = new HomeAreaPoint;
            p->setPositionSilently(corner);
            floor->addPoint(p);
        }
        HomeDocument::current()->addEntity(floor);
        lookAtTheFace(1.3f);
    }
    void TearDown() override
    {
        // The tool owns engine objects: it goes while the engine runs.
        tool.reset();
        WallToolFixture::TearDown();
    }

    // Moves the mouse to the point, then clicks there.
    void clickAt(const Ogre::Vector3& world, int modifiers = 0)
    {
        // The move carries no button and comes first, as with a real mouse, so the tool has
        // already followed the pointer when the press arrives. Both events must report that they
        // were consumed.
        View3DMouseEvent move = at(world, 0, modifiers);
        EXPECT_TRUE(creator.mouseMoved(&move, &view));
        View3DMouseEvent press = at(world, View3DLeftButton, modifiers);
        EXPECT_TRUE(creator.mousePressed(&press, &view));
    }
    std::vector<HomePowerLine*> lines()
    {
        std::vector<HomeEntityBase*> found;
        HomeDocument::current()->collectEntities(found, HomePowerLine::kTypeId);
        std::vector<HomePowerLine*> result;
        // The cast is unchecked and relies on the type id given to collectEntities.
        for (HomeEntityBase* entity : found)
            result.push_back(static_cast<HomePowerLine*>(entity));
        return result;
    }
    std::string tipCaption() const
    {
        // The text element is found by name, built from the container's own name. The caption is
        // returned as UTF-8 bytes, so it can be compared with the Chinese literals below.
        auto* tip = static_cast<Ogre::OverlayContainer*>(creator.heightTip());
        return tip->getChild(tip->getName() + "/LabelCaption")->getCaption().asUTF8();
    }
    // The tip as the frame shows it: its dark box holds the light text with a margin of a few
    // pixels either side. A box of fixed width ran about 100 pixels past the height alone and
    // left the text of the hint hanging out of its left end.
    void expectTheBoxFitsItsText(const char* shot)
    {
        Ogre::Image frame = grabFrame();
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        EXPECT_TRUE(savePicture(frame, QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/power_line_tip_") + shot + ".png"));
        const Ogre::OverlayElement* box = creator.heightTip();
        // Right and bottom are the last pixels inside the box: left 100 and width 50 give right
        // 149.
        const int left = int(box->getLeft()), right = int(box->getLeft() + box->getWidth()) - 1;
        const int top = int(box->getTop()), bottom = int(box->getTop() + box->getHeight()) - 1;
        // The scan reaches 40 pixels past either side to catch text hanging out of the box, so
        // that strip must lie inside the picture before any pixel is read. A failed ASSERT leaves
        // just this helper, which is why the caller wraps it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(left - 40, 0);
        ASSERT_LT(right + 40, int(frame.getWidth()));
        // Each limit starts at the far extreme so that the first matching pixel replaces it. A
        // textRight still at -1 means that no light pixel was found.
        int textLeft = INT_MAX, textRight = -1, boxLeft = INT_MAX, boxRight = -1;
        for (int y = top + 2; y <= bottom - 2; ++y) {
            for (int x = left - 40; x <= right + 40; ++x) {
                const Ogre::ColourValue c = frame.getColourAt(size_t(x), size_t(y), 0);
                // All three channels must agree. A pixel between the two thresholds, such as a
                // grey of 0.5 on a smoothed letter edge, counts neither as text nor as box.
                if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                } else if (c.r < 0.35f && c.g < 0.35f && c.b < 0.35f) {
                    boxLeft = std::min(boxLeft, x);
                    boxRight = std::max(boxRight, x);
                }
            }
        }
        ASSERT_GE(textRight, 0) << "no text in the tip";
        EXPECT_GE(textLeft, boxLeft + 2) << "the text starts outside its box";
        EXPECT_LE(textRight, boxRight - 2) << "the text ends outside its box";
        // With a box from 100 to 149 and text from 110 to 139, both margins are 10 and pass. A
        // margin of 17 or more means the box was not sized to its text.
        EXPECT_LE(textLeft - boxLeft, 16) << "room left of the text";
        EXPECT_LE(boxRight - textRight, 16) << "room right of the text";
    }

    // Held by pointer so that TearDown can destroy the tool early. The reference must be declared
    // after it, since members are initialised in that order, and it dangles once the tool is
    // reset.
    std::unique_ptr<PowerLineCreator> tool = std::make_unique<PowerLineCreator>();
    PowerLineCreator& creator = *tool;
};

TEST_F(PowerLineCreateGlTest, PointsOnAWallSnapLevelOrPlumbUnlessCtrlIsHeld)
{
    struct Case {
        int modifiers;
        float heights[3];
        bool hint;
    };
    // The second click is 5 cm above the first: without Ctrl it is pulled level to 1.00, with Ctrl
    // it stays at 1.05. The third, a metre up, keeps its height in both rounds.
    const Case cases[] = {
        {0, {1.00f, 1.00f, 2.00f}, true},
        {View3DCtrl, {1.00f, 1.05f, 2.00f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        creator.activate();
        ASSERT_NE(creator.heightTip(), nullptr);
        clickAt({2, -0.1f, 1.00f}, c.modifiers);
        // Hovering with one point set gives the tool something to align to, so the tip can be read
        // before the second click.
        View3DMouseEvent move = at({2, -0.1f, 1.05f}, 0, c.modifiers);
        creator.mouseMoved(&move, &view);
        EXPECT_TRUE(creator.heightTip()->isVisible());
        ASSERT_NO_FATAL_FAILURE(expectTheBoxFitsItsText(c.hint ? "with_hint" : "height_alone"));
        const std::string hint = " 按住Ctrl可禁用水平垂直对齐";
        const std::string caption = tipCaption();
        // A search from position 0 is a test for the beginning. The prefix stops after "10" so
        // that it suits both rounds, at 1.00 and at 1.05.
        EXPECT_EQ(caption.rfind("高度10", 0), 0u) << caption;
        // The size is compared first because the unsigned subtraction would wrap round for a
        // caption shorter than the hint.
        EXPECT_EQ(caption.size() > hint.size() && caption.compare(caption.size() - hint.size(), hint.size(), hint) == 0,
                  c.hint)
            << caption;
        clickAt({2, -0.1f, 1.05f}, c.modifiers);
        clickAt({2, -0.1f, 2.00f}, c.modifiers);
        creator.deactivate();

        ASSERT_EQ(lines().size(), 1u);
        HomePowerLine* line = lines().front();
        EXPECT_FALSE(line->isPreview());
        ASSERT_EQ(line->points().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(line->points()[i]->getAttachWall(), wall);
            EXPECT_NEAR(line->points()[i]->getPositionAtWall().y, c.heights[i], 0.005f) << i;
        }
        // Snapped coordinates are equal, not merely close.
        EXPECT_EQ(line->points()[1]->getPositionAtWall().y == line->points()[0]->getPositionAtWall().y, c.hint);
        EXPECT_FALSE(creator.heightTip()->isVisible());
        EXPECT_FALSE(creator.cross()->isVisible());
        // Three clicks make one undo step, not one per point.
        EXPECT_EQ(commands.undoCount(), 1);
        // The next round expects exactly one line and one undo step again, so this round's must
        // go.
        line->destroy();
        commands.clear();
    }
}

TEST_F(PowerLineCreateGlTest, OneClickThenEscapeLeavesNothing)
{
    // No key is sent here: deactivate() is called directly. A single point makes no line, so the
    // preview is dropped and nothing is recorded.
    creator.activate();
    clickAt({2, -0.1f, 1});
    ASSERT_NE(creator.line(), nullptr);
    EXPECT_TRUE(creator.line()->isPreview());
    creator.deactivate();
    EXPECT_EQ(creator.line(), nullptr);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(PowerLineCreateGlTest, NothingUnderTheMouseHidesTheCursorAndAPressAddsNothing)
{
    creator.activate();
    // The cross is first shown over the wall, so that its hiding afterwards is a real change.
    View3DMouseEvent wallMove = at({2, -0.1f, 1});
    creator.mouseMoved(&wallMove, &view);
    EXPECT_TRUE(creator.cross()->isVisible());
    // Past the wall's end and between floor and ceiling there is nothing to draw on.
    View3DMouseEvent sky = at({7.5f, -0.1f, 1});
    EXPECT_TRUE(creator.mouseMoved(&sky, &view));
    EXPECT_FALSE(creator.cross()->isVisible());
    EXPECT_FALSE(creator.heightTip()->isVisible());
    // The same event becomes the press, at the same empty spot. It is consumed although it adds
    // nothing, while the right press below is left to others even over the wall.
    sky.button = View3DLeftButton;
    EXPECT_TRUE(creator.mousePressed(&sky, &view));
    EXPECT_EQ(creator.line(), nullptr);
    View3DMouseEvent right = at({2, -0.1f, 1}, View3DRightButton);
    EXPECT_FALSE(creator.mousePressed(&right, &view));
    EXPECT_EQ(creator.line(), nullptr);
}

TEST_F(PowerLineCreateGlTest, FloorPointsSnapToEachOtherButNotToAWall)
{
    creator.activate();
    clickAt({3, -1.5f, 0});
    // Five centimetres off the first point's x, so x snaps to 3 while y stays at -1.0.
    clickAt({3.05f, -1.0f, 0});
    // Again 5 cm off the snapped x of 3, but on the wall: this point must keep its 3.05.
    clickAt({3.05f, -0.1f, 0.3f});
    creator.deactivate();
    ASSERT_EQ(lines().size(), 1u);
    const auto& points = lines().front()->points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->getAttachWall(), nullptr);
    EXPECT_EQ(points[1]->getAttachWall(), nullptr);
    EXPECT_EQ(points[1]->getWorldPosition(0).x, points[0]->getWorldPosition(0).x);
    EXPECT_NEAR(points[1]->getWorldPosition(0).y, -1.0f, 0.02f);
    // Drawn just above the floor, and 0.01 m off the wall face.
    const HomeLineBase& line = *lines().front();
    EXPECT_NEAR(LineBase3dObject::drawnPoint(line, 0).z, 0.01f, 1e-4f);
    EXPECT_EQ(points[2]->getAttachWall(), wall);
    EXPECT_NEAR(points[2]->getPositionAtWall().x, 3.05f, 0.01f);
    // The face looks towards negative y, so drawing off the wall means a y smaller by 0.01.
    EXPECT_NEAR(LineBase3dObject::drawnPoint(line, 2).y, points[2]->getWorldPosition(0).y - 0.01f, 1e-4f) << wall->thickness();
}

TEST_F(PowerLineCreateGlTest, UndoTakesTheWholeLineAndRedoBringsItBack)
{
    const QByteArray before = saved("before.homx");
    creator.activate();
    clickAt({1, -0.1f, 1});
    clickAt({2, -0.1f, 1.5f});
    clickAt({2.5f, -0.1f, 2});
    creator.deactivate();
    const QByteArray after = saved("after.homx");
    ASSERT_EQ(lines().size(), 1u);
    HomePowerLine* line = lines().front();
    LineBase3dObject* object = nullptr;
    // The scene is searched for the object that shows this line. Three points must give it two
    // segments.
    for (ObjectBase3d* candidate : scene3d->objects()) {
        if (candidate->entity() == line)
            object = dynamic_cast<LineBase3dObject*>(candidate);
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->polyline()->segmentCount(), 2u);
    commands.undo();
    // The pointer is still used after the undo: the line is no longer alive but not freed, and
    // redo revives the same object.
    EXPECT_FALSE(line->isAlive());
    EXPECT_EQ(saved("undone.homx"), before);
    commands.redo();
    EXPECT_TRUE(line->isAlive());
    EXPECT_EQ(saved("redone.homx"), after);
}

TEST_F(PowerLineCreateGlTest, ALineBeingDrawnEndsWithItsDocument)
{
    creator.activate();
    clickAt({1, -0.1f, 1});
    ASSERT_NE(creator.line(), nullptr);
    // The preview goes with the document, so the tool must forget both its line and its floating
    // point. The move and the deactivation that follow would trip over a pointer it had kept.
    HomeDocument::current()->clear();
    EXPECT_EQ(creator.line(), nullptr);
    EXPECT_EQ(creator.floatingPoint(), nullptr);
    View3DMouseEvent move = at({2, -0.1f, 1});
    creator.mouseMoved(&move, &view);
    creator.deactivate();
    EXPECT_EQ(commands.undoCount(), 0);
}

} // namespace
