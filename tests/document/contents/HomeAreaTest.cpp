/*
 * Checks a floor area built from corner points: its size, bounds, hit test, links to walls, and
 * its saved form. A corner can be switched off with setAlive and keeps its index in points(), so
 * the tests reach it again by the same number; polygon, bounds and saved points leave it out.
 * Changes to corners reach the area, which announces them through geometryChanged, and a counter
 * connected after the setup tells how often. Areas that are not put into the document are
 * destroyed by the test itself.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/RoomTestSupport.h"

#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"

#include <string>

namespace {

// Counts the direct children of whatever kind; for an element without children the loop does not
// run and the result is 0.
int childCount(const rapidxml::xml_node<>* element)
{
    int n = 0;
    for (auto* child = element->first_node(); child; child = child->next_sibling())
        ++n;
    return n;
}

} // namespace

using HomeAreaTest = DocumentFixture;

TEST_F(HomeAreaTest, FloorAreaIsTheSameInEitherWindingAndCountsOnlyAliveCorners)
{
    // The second case is the first one's corners in reverse order and must give the same positive
    // 12, so the sign of the winding may not show. The T is 6 x 2 + 2 x 4 = 20. Fewer than three
    // corners enclose nothing and give 0.
    struct Case {
        const char* name;
        std::vector<Vector2> corners;
        float area;
    } cases[] = {
        {"counter-clockwise rectangle", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 12.0f},
        {"clockwise rectangle", {{0, 0}, {0, 3}, {4, 3}, {4, 0}}, 12.0f},
        // A T: a 6 x 2 bar on top of a 2 x 4 stem.
        {"T-shaped room", {{2, 0}, {4, 0}, {4, 4}, {6, 4}, {6, 6}, {0, 6}, {0, 4}, {2, 4}}, 20.0f},
        {"two corners", {{0, 0}, {4, 0}}, 0.0f},
        {"no corner", {}, 0.0f},
    };
    for (const Case& c : cases) {
        HomeArea* area = makeArea(c.corners);
        EXPECT_NEAR(area->getArea(), c.area, 1e-5f) << c.name;
        area->destroy();
    }

    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 1.5f}});
    area->points()[2]->setAlive(false); // leaves the triangle (0,0), (4,0), (0,3) and a corner on its edge
    // The triangle with legs 4 and 3 has 4 x 3 / 2 = 6; the corner at (0, 1.5) lies on its side
    // and adds no area.
    EXPECT_NEAR(area->getArea(), 6.0f, 1e-5f);
    // Four of five corners remain: the one lying on a straight edge is not merged away.
    EXPECT_EQ(area->getPolygon().size(), 4u);
    // The corner is found at index 2 again, because switching it off did not remove it from
    // points().
    area->points()[2]->setAlive(true);
    EXPECT_NEAR(area->getArea(), 12.0f, 1e-5f);
    area->destroy();
}

TEST_F(HomeAreaTest, FewerThanThreeAliveCornersMakeAPreviewThatIsNotSaved)
{
    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 3}});
    doc()->addEntity(area);
    EXPECT_FALSE(area->isPreview());

    // Two corners are left, and the area becomes a preview with no call to setPreview. Both
    // collectEntities and saving then pass over it, although it stays in the document.
    area->points()[1]->setAlive(false);
    EXPECT_TRUE(area->isPreview());
    std::vector<HomeEntityBase*> saved;
    doc()->collectEntities(saved, HomeArea::kTypeId);
    EXPECT_TRUE(saved.empty());
    ASSERT_TRUE(doc()->save(path("two.homx")));
    const QByteArray twoCorners = ZipArchive(path("two.homx")).entryData(QStringLiteral("main.xml"));
    EXPECT_FALSE(twoCorners.contains("<HomeArea"));

    area->points()[1]->setAlive(true);
    ASSERT_TRUE(doc()->save(path("three.homx")));
    EXPECT_TRUE(ZipArchive(path("three.homx")).entryData(QStringLiteral("main.xml")).contains("<HomeArea"));

    // With three corners alive the flag alone decides, so an area is a preview when it is flagged
    // or has too few corners.
    area->setPreview(true);
    EXPECT_TRUE(area->isPreview());
}

TEST_F(HomeAreaTest, ADeletedCornerIsLeftOutOfBoundsAndSavedPointsAndComesBack)
{
    // The last corner sticks out on its own, so the maximum of the bounds tells whether it counts:
    // (9, 9) with it, (4, 3) without.
    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 3}, {9, 9}});
    GeometryCounter counter;
    area->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    // Switching a corner off or on announces the outline once each time, so the count goes to 1
    // here and to 2 below.
    area->points()[3]->setAlive(false);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(area->bounds().boundingBox().max, Vector2(4, 3));

    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* element = area->saveXml(document);
    EXPECT_EQ(childCount(element->first_node("points")), 3);

    area->points()[3]->setAlive(true);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(area->bounds().boundingBox().max, Vector2(9, 9));
    area->destroy();
}

// The box spans (0, 0) to (4, 3). The point (3, 2) is in the notch of the L and still hits, while
// a point with x exactly 0 misses because the test is strict.
TEST_F(HomeAreaTest, BoundsAreTheBoxOfTheCornersSoAnLShapeIsHitInItsNotch)
{
    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_EQ(area->hitTest({3, 2}), area); // outside the L, inside its box
    EXPECT_EQ(area->hitTest({5, 2}), nullptr);
    EXPECT_EQ(area->hitTest({0, 1}), nullptr); // on the border: not strictly inside
    area->destroy();

    // An area without corners must give an empty box, not one around the origin, or (0, 0) could
    // be hit.
    HomeArea* empty = makeArea({});
    EXPECT_TRUE(empty->bounds().isEmpty());
    EXPECT_EQ(empty->hitTest({0, 0}), nullptr);
    empty->destroy();
}

TEST_F(HomeAreaTest, ACornerFollowsTheEndOfItsWallAndTheAreaRedrawsOncePerLinkedCorner)
{
    HomeWall* wall = makeWall({0, 0}, {4, 0});
    doc()->addEntity(wall);
    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 3}});
    doc()->addEntity(area);
    // The second argument picks the end: 0 follows position1 of the wall and 1 follows position2.
    // The third corner gets no link and has to stay at (4, 3).
    area->points()[0]->linkToWall(wall, 0);
    area->points()[1]->linkToWall(wall, 1);
    GeometryCounter counter;
    area->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    wall->setPosition1({-1, 0.5f}, true);
    wall->setPosition2({5, 0.5f});

    EXPECT_EQ(area->points()[0]->position(), Vector2(-1, 0.5f));
    EXPECT_EQ(area->points()[1]->position(), Vector2(5, 0.5f));
    EXPECT_EQ(area->points()[2]->position(), Vector2(4, 3));
    // Two linked corners moved, and the area announced one change for each of them.
    EXPECT_EQ(counter.count, 2);

    // Unlinked, the corner stays where it is.
    area->points()[0]->unlinkWall();
    wall->setPosition2({6, 0.5f});
    EXPECT_EQ(area->points()[0]->position(), Vector2(-1, 0.5f));
    EXPECT_EQ(area->points()[1]->position(), Vector2(6, 0.5f));
    EXPECT_EQ(area->points()[0]->getLinkWall(), nullptr);

    // A destroyed wall is reported as none; the corner keeps its place.
    wall->destroy();
    // This corner was still linked when the wall was destroyed, so getLinkWall() has to notice the
    // end of the wall by itself.
    EXPECT_EQ(area->points()[1]->getLinkWall(), nullptr);
    EXPECT_EQ(area->points()[1]->position(), Vector2(6, 0.5f));
}

TEST_F(HomeAreaTest, AddingTwiceKeepsOneEntryAndDestroyingACornerRemovesIt)
{
    HomeArea* area = makeArea({{0, 0}, {4, 0}, {4, 3}});
    HomeAreaPoint* point = area->points()[1];
    GeometryCounter counter;
    area->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    // The corner is in the list already: nothing is added and, as the outline is unchanged,
    // nothing is announced.
    area->addPoint(point);
    EXPECT_EQ(area->points().size(), 3u);
    EXPECT_EQ(counter.count, 0);

    // The corner takes itself out of its area when destroyed; otherwise points() would keep a
    // dangling pointer.
    point->destroy();
    EXPECT_EQ(area->points().size(), 2u);
    EXPECT_EQ(counter.count, 1);

    // Destroying the area ends its corners without redrawing for each.
    const int liveBefore = HomeEntityBase::liveCount();
    area->destroy();
    // The three are the area and its two remaining corners.
    EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore - 3);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(HomeAreaTest, ASavedCornerCarriesOnlyPositionLinkWallAndLinkComp)
{
    // A corner without an area shows the defaults: linkWall is written as -1 when there is no
    // wall.
    HomeAreaPoint point;
    rapidxml::xml_document<> document;
    EXPECT_EQ(printElement(point.saveXml(document)),
              "<HomeAreaPoint position=\"0.000000000000,0.000000000000\" linkWall=\"-1\" linkComp=\"0\"/>");
}

TEST_F(HomeAreaTest, LoadingReadsCornersInOrderAndFillsTheTwoMaterialsOnly)
{
    std::string text =
        "<HomeArea saveId=\"3\" zOffset=\"0.5\" layerId=\"2\"><points>"
        "<HomeAreaPoint position=\"0,0\" linkWall=\"-1\" linkComp=\"0\"/><Other/>"
        "<HomeAreaPoint position=\"2,0\" linkWall=\"-1\" linkComp=\"0\"/>"
        "<HomeAreaPoint position=\"2,2\" linkWall=\"-1\" linkComp=\"1\"/></points>"
        "<materials><RenderMaterial orginalName=\"ground\" roughness=\"0.5\"/>"
        "<RenderMaterial orginalName=\"sky\" roughness=\"0.75\"/><RenderMaterial roughness=\"0.9\"/></materials>"
        "</HomeArea>";
    rapidxml::xml_document<> document;
    auto* area = new HomeArea;
    // The element between the corners is skipped without leaving a gap in the list. The triangle
    // (0, 0), (2, 0), (2, 2) has 2 x 2 / 2 = 2, and the third material, with roughness 0.9, must
    // change neither ground nor sky.
    area->loadXml(parseElement(document, text));

    ASSERT_EQ(area->points().size(), 3u);
    EXPECT_EQ(area->points()[1]->position(), Vector2(2, 0));
    EXPECT_EQ(area->points()[2]->getLinkComp(), 1);
    EXPECT_EQ(area->points()[0]->area(), area);
    EXPECT_FLOAT_EQ(area->getArea(), 2.0f);
    EXPECT_FLOAT_EQ(area->getGroundMaterial()->roughness(), 0.5f);
    EXPECT_FLOAT_EQ(area->getSkyMaterial()->roughness(), 0.75f);
    EXPECT_EQ(area->zOffset(), 0.5f);
    area->destroy();
}

// Reading a floor must cost the same per point however many it has. Adding each point read as
// an editor adds one (a search of the points before it, then an announcement of the changed
// outline, on which whatever follows the floor reads the whole outline anew) made a floor of
// 200,000 points take seconds: the announcements are counted, at two sizes.
TEST_F(HomeAreaTest, LoadingAFloorAnnouncesItsOutlineOnceWhateverItsPointCount)
{
    // Two sizes show that the count of announcements does not grow with the points; one size could
    // not tell a constant from a multiple.
    for (int count : {1000, 2000}) {
        std::string text = "<HomeArea saveId=\"3\"><points>";
        for (int i = 0; i < count; ++i)
            text += "<HomeAreaPoint position=\"" + std::to_string(i % 2 ? i : -i) + "," + std::to_string(i) + "\"/>";
        text += "</points></HomeArea>";
        rapidxml::xml_document<> document;
        auto* area = new HomeArea;
        GeometryCounter counter;
        // Connected before loading, unlike in the tests above, because the announcements made
        // while reading are what is counted.
        area->geometryChanged.connect(&counter, &GeometryCounter::onChanged);
        area->loadXml(parseElement(document, text));
        EXPECT_EQ(area->points().size(), size_t(count));
        EXPECT_EQ(counter.count, 1) << count << " points";
        area->destroy();
    }
}
