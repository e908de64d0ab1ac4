/*
 * Proves that a design of joined walls, openings and power items survives being saved and loaded,
 * and that joints stay sound when a wall at one side of them ends. The fixture builds one small
 * design, which the tests save, load into a new design and read back by position in the entity
 * list, or write as a single element and compare as text. Joints are kept in the XML as save ids,
 * so a wall loads in two steps: loadXml reads the element, then resolveReferences turns the ids
 * into walls. Walls that never enter the document are destroyed by the test that made them.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/WallTestSupport.h"
#include "document/ZipTestSupport.h"

#include "document/contents/HomeDoor.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "document/contents/HomeWindow.h"
#include "document/materials/RenderMaterial.h"

#include <cmath>

namespace {

// A design with an L corner A-B, a wall C resting on A's body, openings, and power items.
class WallFileTest : public DocumentFixture {
protected:
    // The order of the setters matters: setPosition2 keeps an AlongX or AlongY wall on its axis by
    // taking the fixed coordinate from position1, so direction and first end come before the
    // second. For (4, 0) to (4, 3) the y values differ, so the wall is AlongY and its x stays 4.
    // Slanted points would get AlongY too and lose their slant, so callers pass points that share
    // x or y.
    HomeWall* addWall(const Vector2& p1, const Vector2& p2)
    {
        auto* wall = new HomeWall;
        wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : HomeWall::AlongY);
        wall->setPosition1(p1, true);
        wall->setPosition2(p2);
        wall->setScalarField("thickness", 0.2, true);
        doc()->addEntity(wall);
        return wall;
    }

    // The tests find the walls again by the order in which they are added here, a, b, c, so a
    // further wall belongs after these three.
    void buildDesign()
    {
        HomeWall* a = addWall({0, 0}, {4, 0});
        HomeWall* b = addWall({4, 0}, {4, 3});
        HomeWall* c = addWall({2, 0}, {2, -2});
        // Components are 0 for the start, 1 for the end and 2 for the body. The first call joins
        // a's end to b's start at (4, 0); the second rests c's start on a's body at (2, 0).
        HomeWall::linkWalls(a, 1, b, 0);
        HomeWall::linkWalls(c, 0, a, 2);
        a->setHeavy(false);
        a->getFace0Material()->setScalarField("roughness", 0.75, true);

        auto* door = new HomeDoor;
        door->setPosition(0.5f);
        door->setDoorType(HomeDoor::DoubleHinged);
        door->setOpenType(2);
        a->addAttachment(door);
        auto* window = new HomeWindow;
        window->setPosition(1);
        window->setScalarField("offset", 0.3, true);
        b->addAttachment(window);

        auto* box = new HomePowerBox;
        box->attachToWall(b, 1, {1, 1.4f});
        doc()->addEntity(box);
        auto* panel = new HomePowerPanel;
        panel->setType(3);
        panel->attachToWall(a, 0, {2.5f, 0.3f});
        doc()->addEntity(panel);
        auto* line = new HomePowerLine;
        // An index of -1 appends, so the point on the wall becomes points()[0] and the free one
        // points()[1].
        line->insertPoint(-1)->attachToWall(a, 0, {1, 0.3f});
        line->insertPoint(-1)->setFreeTransform(Ogre::Vector3(1, 2, 3), Ogre::Quaternion::IDENTITY);
        doc()->addEntity(line);
    }

    // Picks entities by their dynamic type and keeps the document's order. The pointers are not
    // owned and must not be used once the document is cleared or replaced.
    template <class T> std::vector<T*> loaded() const
    {
        std::vector<T*> found;
        for (HomeEntityBase* entity : doc()->entities()) {
            if (auto* t = dynamic_cast<T*>(entity))
                found.push_back(t);
        }
        return found;
    }
};

TEST_F(WallFileTest, JoinedWallsOpeningsAndPowerItemsRoundTrip)
{
    buildDesign();
    ASSERT_TRUE(doc()->save(path("first.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("first.homx")));
    ASSERT_TRUE(doc()->save(path("second.homx")));
    // Equal XML shows that loading kept what the writer writes. A value missing from both files
    // would pass here, so the checks below compare the loaded objects with the numbers given in
    // buildDesign.
    EXPECT_EQ(mainXmlOf(path("second.homx")).toStdString(), mainXmlOf(path("first.homx")).toStdString());

    const std::vector<HomeWall*> walls = loaded<HomeWall>();
    ASSERT_EQ(walls.size(), 3u);
    HomeWall *a = walls[0], *b = walls[1], *c = walls[2];
    EXPECT_EQ(linksTo(a, b), 1);
    EXPECT_EQ(linksTo(b, a), 1);
    EXPECT_EQ(linksTo(c, a), 1);
    // A joint is recorded on both of its walls, so a has one record for b and one for c.
    EXPECT_EQ(a->links().size(), 2u);
    EXPECT_EQ(c->links()[0]->targetComponent(), HomeWall::Body);
    Vector2 start, end;
    // Wall b is 0.2 thick and centred on x = 4, so its near side is at 3.9, and face 1 of a must
    // stop there instead of at 4. This fails if the joint is loaded but no longer trims the face.
    a->getFaceSegment(1, start, end);
    EXPECT_NEAR(end.x, 3.9f, 1e-5f);
    EXPECT_FLOAT_EQ(a->getFace0Material()->roughness(), 0.75f);

    ASSERT_EQ(a->attachments().size(), 1u);
    auto* door = dynamic_cast<HomeDoor*>(a->attachments()[0]);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->wall(), a);
    EXPECT_EQ(door->getDoorType(), HomeDoor::DoubleHinged);
    EXPECT_EQ(door->getOpenType(), 2);
    EXPECT_TRUE(pickSet.contains(door));
    ASSERT_EQ(b->attachments().size(), 1u);
    auto* window = dynamic_cast<HomeWindow*>(b->attachments()[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->getOffset(), 0.3f);
    EXPECT_EQ(window->getMaterials().size(), 7u);
    EXPECT_EQ(window->frameMaterial(), window->getMaterials()[0]);

    const std::vector<HomePowerBox*> boxes = loaded<HomePowerBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getAttachWall(), b);
    // Comparing with the wall's own face point proves that the face and the place on it were
    // loaded, not just the wall.
    EXPECT_TRUE(boxes[0]->getWorldPosition(0).positionEquals(b->getFacePointWorld(1, {1, 1.4f}), 1e-5f));
    ASSERT_EQ(loaded<HomePowerPanel>().size(), 1u);
    EXPECT_EQ(loaded<HomePowerPanel>()[0]->getType(), 3);
    const std::vector<HomePowerLine*> lines = loaded<HomePowerLine>();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->points().size(), 2u);
    EXPECT_EQ(lines[0]->points()[0]->getAttachWall(), a);
    EXPECT_EQ(lines[0]->points()[0]->owner(), lines[0]);
    EXPECT_EQ(lines[0]->points()[1]->getAttachWall(), nullptr);
    EXPECT_TRUE(lines[0]->points()[1]->getWorldPosition(0).positionEquals(Ogre::Vector3(1, 2, 3), 1e-5f));
}

TEST_F(WallFileTest, WallElementHoldsItsJointsOpeningsAndMaterials)
{
    buildDesign();
    rapidxml::xml_document<> document;
    HomeWall* a = loaded<HomeWall>()[0];
    auto* deleted = new HomeDoor;
    a->addAttachment(deleted);
    deleted->setAlive(false);
    auto* preview = new HomeWindow;
    a->addAttachment(preview);
    preview->setPreview(true);
    // Each link writes the save id of its target, so the partners need their ids before a is
    // written. The ids differ so that a swapped target shows in the text.
    a->assignSaveId(1);
    loaded<HomeWall>()[1]->assignSaveId(5);
    loaded<HomeWall>()[2]->assignSaveId(6);
    const std::string text = printElement(a->saveXml(document));
    // A result of 0 means that the text begins with this string, which fixes the order of
    // attributes and children too. The thickness has odd last digits because 0.2 is held as a
    // float and printed with twelve decimals.
    EXPECT_EQ(text.find("<HomeWall saveId=\"1\" zOffset=\"0.000000000000\" layerId=\"0\" thickness=\"0.200000002980\" "
                        "position1=\"0.000000000000,0.000000000000\" position2=\"4.000000000000,0.000000000000\" "
                        "direction=\"0\" isHeavy=\"0\" offset=\"0.000000000000\">"
                        "<WallLink selfComponent=\"1\" targetComponent=\"0\" targetId=\"5\"/>"
                        "<WallLink selfComponent=\"2\" targetComponent=\"0\" targetId=\"6\"/><attachments><HomeDoor"),
              0u)
        << text.substr(0, 600);
    // The deleted door and the preview window are left out; the materials come last, four of them.
    EXPECT_EQ(text.find("<HomeDoor", text.find("<HomeDoor") + 1), std::string::npos);
    EXPECT_EQ(text.find("<HomeWindow"), std::string::npos);
    // Counting starts at the wall's own materials, so that any written inside the openings before
    // them do not add to the four.
    const std::size_t materials = text.find("</attachments><materials>");
    ASSERT_NE(materials, std::string::npos);
    int count = 0;
    for (std::size_t at = text.find("<RenderMaterial", materials); at != std::string::npos;
         at = text.find("<RenderMaterial", at + 1))
        ++count;
    EXPECT_EQ(count, 4);
}

TEST_F(WallFileTest, WallWithoutDirectionOrJointTargetsLoadsFreeAndDropsTheJoints)
{
    // Only the first link can be resolved: id 77 is not in the map, and id 1 is the wall itself.
    // Of the attachments, a HomeWall is no opening and is dropped, while the window stays.
    std::string text = "<HomeWall saveId=\"1\" position1=\"0,0\" position2=\"4,0\">"
                       "<WallLink selfComponent=\"1\" targetComponent=\"0\" targetId=\"2\"/>"
                       "<WallLink selfComponent=\"0\" targetComponent=\"1\" targetId=\"77\"/>"
                       "<WallLink selfComponent=\"0\" targetComponent=\"1\" targetId=\"1\"/>"
                       "<attachments><HomeWall/><HomeWindow position=\"1\"/></attachments></HomeWall>";
    rapidxml::xml_document<> document;
    auto* wall = new HomeWall;
    wall->loadXml(parseElement(document, text));
    auto* other = new HomeWall;
    other->setPosition2({4, 3});
    SaveIdMap ids{{1, wall}, {2, other}};
    wall->resolveReferences(ids);

    EXPECT_EQ(wall->getDirection(), HomeWall::Free);
    ASSERT_EQ(wall->links().size(), 1u);
    EXPECT_EQ(wall->links()[0]->target(), other);
    ASSERT_EQ(wall->attachments().size(), 1u);
    EXPECT_NE(dynamic_cast<HomeWindow*>(wall->attachments()[0]), nullptr);

    // The loaded joint hears of its target's end: nothing is left to read freed memory.
    other->destroy();
    EXPECT_TRUE(wall->links().empty());
    wall->updateLinkedWalls();
    wall->destroy();
}

TEST_F(WallFileTest, ClearingALoadedDesignEndsEveryWallOnce)
{
    buildDesign();
    ASSERT_TRUE(doc()->save(path("a.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("a.homx")));
    // Weak references turn false when their wall ends, which the plain pointers from loaded()
    // could not show.
    std::vector<WeakRef<HomeWall>> walls;
    for (HomeWall* wall : loaded<HomeWall>())
        walls.emplace_back(wall);
    // The first wall ends first; its partners must not keep records to it.
    walls[0]->destroy();
    for (const WallLink* link : walls[1]->links())
        EXPECT_NE(link->target(), nullptr);
    // Wall b was joined to a alone, so it has no joint left.
    EXPECT_EQ(walls[1]->links().size(), 0u);
    doc()->clear();
    for (const WeakRef<HomeWall>& wall : walls)
        EXPECT_FALSE(wall);
    // The count is not limited to walls: it reaches zero only if the power items have ended as
    // well, and with them the first design, which newDesign replaced.
    EXPECT_EQ(HomeEntityBase::liveCount(), 0);
}

TEST_F(WallFileTest, NewWallWritesDefinedValuesOnly)
{
    auto* wall = new HomeWall;
    wall->setPosition2({0, 0});
    rapidxml::xml_document<> document;
    const std::string text = printElement(wall->saveXml(document));
    // Direction 2 is Free, as no axis was given. Since position1 is not set here, the search for
    // nan below tests its starting value too.
    EXPECT_NE(text.find("direction=\"2\""), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    // A wall without openings still writes its (empty) openings and its four materials.
    EXPECT_NE(text.find("<attachments/><materials><RenderMaterial"), std::string::npos) << text;
    wall->destroy();

    auto* point = new HomeLinePoint;
    const std::string pointText = printElement(point->saveXml(document));
    // A point on no wall writes -1 as its wall, so that it cannot be taken for a save id.
    EXPECT_NE(pointText.find("attachWall=\"-1\" attachWallFace=\"0\""), std::string::npos) << pointText;
    point->destroy();
}

} // namespace
