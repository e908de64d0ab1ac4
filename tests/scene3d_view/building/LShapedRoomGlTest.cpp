#include "scene3d_view/CompositedSceneFixture.h"
#include "scene3d_view/MaterialObject.h"
#include "scene3d_view/WallToolFixture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/geometry/Box3d.h"
#include "render/engine/PictureFile.h"
#include "scene3d/BuildingPlan.h"
#include "scene3d/objects/LineBase3dObject.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"

#include <OgreImage.h>
#include <QColor>
#include <iterator>

namespace {

// An L-shaped room drawn counter-clockwise, so every wall's face 1 (box face 2) looks into
// it; its one convex corner stands at (3, 3). The fixture's wall is the first side.
class LShapedRoomGlTest : public Composited<WallToolFixture>
{
protected:
    using WallToolFixture::at;

    void SetUp() override
    {
        Composited<WallToolFixture>::SetUp();
        if (HasFatalFailure())
            return;
        sides.push_back(wall);
        const Vector2 corners[] = {{6, 0}, {6, 3}, {3, 3}, {3, 6}, {0, 6}, {0, 0}};
        for (size_t i = 0; i + 1 < std::size(corners); ++i) {
            HomeWall* side = addPlanWall(*HomeDocument::current(), corners[i], corners[i + 1], wall->thickness());
            side->setDirection(corners[i].y == corners[i + 1].y ? HomeWall::AlongX : HomeWall::AlongY);
            sides.push_back(side);
        }
        for (size_t i = 0; i < sides.size(); ++i)
            HomeWall::linkWalls(sides[i], HomeWall::End, sides[(i + 1) % sides.size()], HomeWall::Start);
        // Muted blue walls, so that the red, the wood and the white line stand out; the side
        // that carries the panel keeps its white, which the panel's dark mark stands out on.
        for (HomeWall* side : sides) {
            if (side == sides[2])
                continue;
            editField(side->getFace0Material(), "color", QColor(110, 130, 170));
            editField(side->getFace1Material(), "color", QColor(110, 130, 170));
        }
        auto* floor = new HomeArea;
        for (const Vector2& at : {Vector2(0, 0), Vector2(6, 0), Vector2(6, 3), Vector2(3, 3), Vector2(3, 6), Vector2(0, 6)}) {
            auto* p = new HomeAreaPoint;
            p->setPositionSilently(at);
            floor->addPoint(p);
        }
        HomeDocument::current()->addEntity(floor);
    }
    void TearDown() override
    {
        mouldings.deactivate();
        Composited<WallToolFixture>::TearDown();
    }

    // A point of a side's inner face: a metres along it from its start, h above the floor,
    // out metres in front of it.
    Ogre::Vector3 inner(HomeWall* side, float a, float h, float out = 0) const
    {
        const Ogre::Vector3 onFace = side->getFacePointWorld(1, {side->getLength() - a, h});
        const Vector2 n = side->normal();
        return onFace + Ogre::Vector3(n.x, n.y, 0) * out;
    }
    // Draws one moulding with the tool where the mouse points at the face point.
    HomeDecorateLine* drawMoulding(DecorateLineCreateHandler::Kind kind, const Ogre::Vector3& onFace)
    {
        mouldings.configure(kind);
        mouldings.activate();
        View3DMouseEvent move = at(onFace);
        mouldings.mouseMoved(&move, &view);
        HomeDecorateLine* line = mouldings.previewLine();
        View3DMouseEvent press = at(onFace, View3DLeftButton);
        EXPECT_TRUE(mouldings.mousePressed(&press, &view));
        mouldings.deactivate();
        return line;
    }
    // The picture's colour where the world point shows; a point off the picture fails.
    static Ogre::ColourValue shown(const Ogre::Image& image, const Ogre::Vector3& world, int dx = 0, int dy = 0)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(world) + Ogre::Vector2(float(dx), float(dy));
        if (p.x < 0 || p.y < 0 || p.x >= float(image.getWidth()) || p.y >= float(image.getHeight())) {
            ADD_FAILURE() << world << " shows off the picture at " << p;
            return Ogre::ColourValue::Black;
        }
        return image.getColourAt(size_t(p.x), size_t(p.y), 0);
    }
    static float sum(const Ogre::ColourValue& c) { return c.r + c.g + c.b; }
    static bool isRed(const Ogre::ColourValue& c) { return c.r > c.g + 0.2f && c.r > c.b + 0.2f; }

    std::vector<HomeWall*> sides;
    DecorateLineCreateHandler mouldings;
};

TEST_F(LShapedRoomGlTest, MouldingsAndWiringShowFromInside)
{
    HomeWall* across = sides[2]; // (6, 3) to (3, 3), facing -y
    HomeWall* step = sides[3];   // (3, 3) to (3, 6), facing -x
    const float top = wall->box3d().max.z;
    addPlanOpening<HomeDoor>(step, 1.2f, 0.9f, 2.0f, 0.0f);

    // The camera in the room's far corner, looking at the convex corner.
    ViewGlobals::setCameraPosition(Ogre::Vector3(0.3f, 0.3f, 1.45f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, 0).normalisedCopy());
    scene->getRootSceneNode()->_update(true, false);

    HomeDecorateLine* corniceAcross = drawMoulding(DecorateLineCreateHandler::Kind::Cornice, inner(across, 1.5f, top - 0.05f));
    HomeDecorateLine* corniceStep = drawMoulding(DecorateLineCreateHandler::Kind::Cornice, inner(step, 1.5f, top - 0.05f));
    HomeDecorateLine* skirting = drawMoulding(DecorateLineCreateHandler::Kind::Skirting, inner(step, 0.6f, 0.05f));
    for (HomeDecorateLine* line : {corniceAcross, corniceStep, skirting})
        ASSERT_NE(line, nullptr);
    EXPECT_EQ(corniceAcross->relyEdge(), 1);
    EXPECT_EQ(skirting->relyEdge(), 0);
    for (HomeDecorateLine* cornice : {corniceAcross, corniceStep})
        editField(cornice->material(), "color", QColor(220, 20, 20));

    auto* panel = new HomePowerPanel;
    panel->setType(2);
    panel->attachToWall(across, 1, {0.5f, 1.3f});
    HomeDocument::current()->addEntity(panel);
    auto* box = new HomePowerBox;
    box->attachToWall(across, 1, {1.6f, 1.5f});
    HomeDocument::current()->addEntity(box);
    auto* line = new HomePowerLine;
    line->insertPoint(-1)->attachToWall(step, 1, {2.5f, 1.0f});
    line->insertPoint(-1)->attachToWall(step, 1, {2.5f, 0.0f});
    line->insertPoint(-1)->setFreeTransform(Ogre::Vector3(2.2f, 4.0f, 0),
                                            Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X));
    HomeDocument::current()->addEntity(line);

    Ogre::Image picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/scene3d_l_shaped_room.png"));

    // The cornices at mid-length, and just past the convex corner at half their depth, where
    // square ends would leave a notch.
    const float depth = 0.09f;
    const float lower = top - corniceAcross->getHeight() + 0.015f;
    const float face = 3 - wall->thickness() / 2;
    const Ogre::Vector3 corner(face, face, lower);
    const Ogre::Vector3 samples[] = {
        inner(across, 1.5f, lower, depth / 2),
        inner(step, 1.5f, lower, depth / 2),
        corner + Ogre::Vector3(-depth / 4, -depth / 2, 0),
    };
    for (const Ogre::Vector3& p : samples) {
        const Ogre::ColourValue c = shown(picture, p);
        EXPECT_TRUE(isRed(c)) << p << " " << c;
    }

    // The skirting board stops at the door and shows its wood.
    // Box face 2 counts from the wall's far end: the board ends where the door begins.
    EXPECT_NEAR(skirting->localPos().x, step->getLength() - 1.2f, 1e-4f);
    const Ogre::ColourValue wood = shown(picture, inner(step, 0.6f, 0.04f, 0.01f));
    EXPECT_GT(wood.r, wood.g + 0.03f) << wood;
    EXPECT_GT(wood.g, wood.b + 0.03f) << wood;

    // Each segment of the line shows within a pixel of its midpoint.
    for (size_t s = 0; s + 1 < line->points().size(); ++s) {
        const Ogre::Vector3 mid = (LineBase3dObject::drawnPoint(*line, s) + LineBase3dObject::drawnPoint(*line, s + 1)) / 2;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const Ogre::ColourValue c = shown(picture, mid, dx, dy);
                found = c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            }
        EXPECT_TRUE(found) << "segment " << s << " at " << ViewGlobals::worldToScreen(mid);
    }

    // The panel's picture is dark at its centre, unlike the wall beside it. Seen across the
    // room the panel's mark is under a pixel, so the room is seen once more from in front of it.
    const Ogre::Vector3 panelFront = panel->getWorldPosition(0.006f);
    ViewGlobals::setCameraPosition(panel->getWorldPosition(0.4f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(-across->normal().x, -across->normal().y, 0));
    Ogre::Image closeUp = render();
    EXPECT_TRUE(savePicture(closeUp, HOMEDESIGN_ARTEFACT_DIR "/scene3d_l_shaped_room_panel.png"));
    const Ogre::ColourValue mark = shown(closeUp, panelFront);
    const Ogre::ColourValue beside = shown(closeUp, across->getFacePointWorld(1, {0.6f, 1.3f}));
    EXPECT_LT(sum(mark), sum(beside) - 0.3f) << mark << " " << beside;
}

} // namespace
