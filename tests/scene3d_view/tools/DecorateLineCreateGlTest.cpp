/*
 * Drives the tool that lays a skirting board along a wall, through the mouse events the view would
 * send it. Activating the tool reads the profile and makes a preview moulding, a move places the
 * preview on the face under the cursor, and a press commits it and starts a new preview. The tests
 * check the stretch the moulding covers, what undo, redo and saving make of it, and that an
 * unusable profile yields no preview.
 */
#include "scene3d_view/WallToolFixture.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/scene/IView3D.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeDoor.h"
#include "document/home/HomeDocument.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/geometry/Box3d.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One 6 m wall with a door from x = 2 to 3, shown by the 3D scene, seen from 5 m in front of
// its face 0 (y = -0.1); the skirting board tool reads its profile from the program folder.
class DecorateLineCreateHandlerTest : public WallToolFixture
{
protected:
    void SetUp() override
    {
        WallToolFixture::SetUp();
        ASSERT_TRUE(ViewGlobals::prober);
        auto* door = new HomeDoor;
        wall->addAttachment(door);
        door->setPosition(2);
        door->setWidth(1);
        lookAtTheFace(1);
        // Configured but not yet active: a test can still change profilePath before activate reads
        // it.
        tool.configure(DecorateLineCreateHandler::Kind::Skirting);
    }
    void TearDown() override
    {
        // Runs before the base fixture goes, and also ends the tool when a failed ASSERT left a
        // test early. After a test that ended the tool itself this is a second call, which
        // deactivate has to bear.
        tool.deactivate();
        WallToolFixture::TearDown();
    }

    // The world x range the moulding covers along its face.
    std::pair<float, float> span(HomeDecorateLine* line)
    {
        const FaceFrame frame = wall->box3d().faceFrame(line->attachFace());
        const float a = (frame.origin + frame.orientation * Ogre::Vector3(line->localPos().x, 0, 0)).x;
        const float b = (frame.origin + frame.orientation * Ogre::Vector3(line->localPos().x + line->length(), 0, 0)).x;
        // The face's own x axis may run against the world's, in which case the moulding's start
        // has the larger x; sorting gives (from, to) either way.
        return {std::min(a, b), std::max(a, b)};
    }

    DecorateLineCreateHandler tool;
};

TEST_F(DecorateLineCreateHandlerTest, ASkirtingRunsToTheDoorNearTheCursorAndOneClickRecordsIt)
{
    tool.activate();
    ASSERT_NE(tool.previewLine(), nullptr);
    EXPECT_TRUE(tool.previewLine()->isPreview());
    EXPECT_NEAR(tool.previewLine()->getHeight(), tool.previewLine()->getProfileHeight(), 1e-6f);
    // There is a preview but no move has placed it, so the press must be refused and nothing
    // committed.
    View3DMouseEvent press = at({1, -0.1f, 0.1f}, View3DLeftButton);
    EXPECT_FALSE(tool.mousePressed(&press, &view)) << "not placed yet";

    struct Case {
        float x;
        float from;
        float to;
    } cases[] = {{1, 0, 2}, {4, 3, 6}};
    // The door from 2 to 3 splits the wall: at x = 1 the moulding fills 0 to 2, at x = 4 it fills
    // 3 to 6. The same preview tool serves both, so the second move must also undo the first
    // placement.
    for (const Case& c : cases) {
        View3DMouseEvent move = at({c.x, -0.1f, 0.1f});
        EXPECT_TRUE(tool.mouseMoved(&move, &view));
        HomeDecorateLine* line = tool.previewLine();
        ASSERT_TRUE(tool.isPlaced());
        EXPECT_EQ(line->attachEntity(), wall);
        EXPECT_EQ(line->relyEdge(), 0);
        EXPECT_EQ(line->localPos().y, 0);
        EXPECT_NEAR(span(line).first, c.from, 1e-4f) << c.x;
        EXPECT_NEAR(span(line).second, c.to, 1e-4f) << c.x;
    }

    // Kept before the press, because afterwards previewLine() returns the new preview and no
    // longer the committed moulding.
    HomeDecorateLine* placed = tool.previewLine();
    press = at({4, -0.1f, 0.1f}, View3DLeftButton);
    EXPECT_TRUE(tool.mousePressed(&press, &view));
    EXPECT_FALSE(placed->isPreview());
    ASSERT_NE(tool.previewLine(), nullptr);
    EXPECT_NE(tool.previewLine(), placed);
    EXPECT_FALSE(tool.isPlaced());
    tool.deactivate();
    EXPECT_EQ(count<HomeDecorateLine>(), 1);
    commands.undo();
    // Undo leaves the object in memory and just marks it as not alive, so the pointer can still be
    // read here.
    EXPECT_FALSE(placed->isAlive());
}

// The committed moulding is all that undo takes back and redo brings again; the preview that
// follows the mouse never reaches the file.
TEST_F(DecorateLineCreateHandlerTest, UndoAndRedoGiveBackTheDesignsSavedAroundACommit)
{
    const QByteArray before = saved("before.homx");
    tool.activate();
    View3DMouseEvent move = at({4, -0.1f, 0.1f});
    tool.mouseMoved(&move, &view);
    // The preview already lies on the wall at this point, yet the saved bytes must equal those
    // from before the tool started.
    EXPECT_EQ(saved("placed.homx"), before);
    View3DMouseEvent press = at({4, -0.1f, 0.1f}, View3DLeftButton);
    ASSERT_TRUE(tool.mousePressed(&press, &view));
    const QByteArray after = expectUndoAndRedoRestore(before);
    tool.deactivate();
    // Saved once more after the tool has ended, since the press left a fresh preview behind that
    // must not show in the design either.
    EXPECT_EQ(saved("left.homx"), after);
}

// A profile file that is missing, unreadable or holds something else adds nothing.
TEST_F(DecorateLineCreateHandlerTest, AnUnusableProfileAddsNothing)
{
    // The folder is made inside the program's data folder because the tool looks up its profile
    // relative to the program folder; sub is that relative path.
    QTemporaryDir dir(QString::fromLocal8Bit(appFilePathLocal8("/data").c_str()) + "/profileXXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString sub = "/data/" + QFileInfo(dir.path()).fileName();
    QFile bad(dir.filePath("bad.xml"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The elements are never closed, so this is no well-formed XML; wall.xml below is well-formed
    // but holds another type, and none.xml is never written.
    bad.write("<BezierCurveLine2d><points>");
    bad.close();
    QFile wallFile(dir.filePath("wall.xml"));
    ASSERT_TRUE(wallFile.open(QIODevice::WriteOnly));
    wallFile.write("<HomeWall/>");
    wallFile.close();
    for (const QString& path : {sub + "/none.xml", sub + "/bad.xml", sub + "/wall.xml"}) {
        SCOPED_TRACE(path.toStdString());
        tool.profilePath = path.toStdString();
        tool.activate();
        EXPECT_EQ(tool.previewLine(), nullptr);
        EXPECT_EQ(count<HomeDecorateLine>(), 0);
        View3DMouseEvent move = at({1, -0.1f, 0.1f});
        // Even without a preview the tool reports the move as handled, and must not reach for the
        // missing moulding.
        EXPECT_TRUE(tool.mouseMoved(&move, &view));
        tool.deactivate();
    }
}

} // namespace
