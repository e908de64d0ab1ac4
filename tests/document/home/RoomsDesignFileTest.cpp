/*
 * Saves room designs to an archive, loads them back and checks that text, links and measures
 * survive. Two tests build the fixture's sample design and go through save, newDesign and load in
 * that order, so what they check can only have come from the file. The others write main.xml by
 * hand and pack it with zipOf, to reach states a normal save would not produce. Entity pointers
 * are fetched after the load, because it creates the entities anew.
 */
#include "document/SampleDesign.h"
#include "document/ZipTestSupport.h"

#include "foundation/Files.h"

class RoomsDesignFileTest : public SampleDesignFixture {};

TEST_F(RoomsDesignFileTest, EveryEntityKindSavesAndLoadsBackToTheSameMainXml)
{
    buildRoomsDesign();
    ASSERT_TRUE(doc()->save(path("first.homx")));
    const QByteArray first = mainXmlOf(path("first.homx"));
    // Two equal texts prove nothing about a kind that both saves left out, so each kind must first
    // be seen in the text.
    for (const char* element : {"<HomeWall", "<HomeDoor", "<HomeWindow", "<HomePowerBox", "<HomePowerPanel",
                                "<HomePowerLine", "<HomeLinePoint", "<HomeEnvCube", "<HomeArea",
                                "<HomeAreaPoint", "<HomeObject", "<HomeLampLight", "<HomePointLight",
                                "<HomePillar", "<HomeText"})
        EXPECT_TRUE(first.contains(element)) << element;

    newDesign();
    ASSERT_TRUE(doc()->load(path("first.homx")));
    ASSERT_TRUE(doc()->save(path("second.homx")));

    // The texts are compared byte for byte, so entity order, save ids and number formatting must
    // all be stable over a load.
    EXPECT_EQ(mainXmlOf(path("second.homx")), first);
    EXPECT_EQ(entryNames(path("second.homx")), entryNames(path("first.homx")));
    EXPECT_EQ(entryNames(path("first.homx")).size(), 4u); // main.xml, mesh, part list, texture
}

TEST_F(RoomsDesignFileTest, ALoadedDesignHasItsLinksHoldsAndMeasuresBack)
{
    buildRoomsDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("design.homx")));

    const std::vector<HomeArea*> rooms = entitiesOf<HomeArea>(doc());
    const std::vector<HomeWall*> walls = entitiesOf<HomeWall>(doc());
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(walls.size(), 2u);
    // Moving the wall tests more than the stored pointer: a live link carries the corner along to
    // (5, -0.5), while a bare pointer would leave it at its saved place.
    HomeAreaPoint* corner = rooms[0]->points()[1];
    EXPECT_EQ(corner->getLinkWall(), walls[1]);
    walls[1]->setPosition1(Vector2(5, -0.5f), false);
    EXPECT_EQ(corner->position(), Vector2(5, -0.5f));

    const std::vector<HomeObject*> objects = entitiesOf<HomeObject>(doc());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->meshRefs().size(), 1u);
    EXPECT_FALSE(objects[0]->getSymbolSize().x == 0);
    ASSERT_EQ(objects[0]->getMaterials().size(), 1u);
    EXPECT_NE(objects[0]->getMaterials()[0]->diffuseRef(), nullptr);

    const std::vector<HomeText*> labels = entitiesOf<HomeText>(doc());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_GT(labels[0]->textSize().x, 0);
    EXPECT_TRUE(entitiesOf<HomeLampLight>(doc())[0]->isClosed());
}

// Corner points and model parts only stand inside their owners; at the top level they are
// skipped, and so is a room corner that is not under "points".
TEST_F(RoomsDesignFileTest, PartsOutsideTheirOwnersAreSkipped)
{
    const QByteArray text =
        "<HomeDocument docVersion=\"2.0\"><entities>"
        "<HomeAreaPoint position=\"1,1\"/><FbxObjectEntity refMesh=\"a.mesh\"/>"
        "<HomeArea><HomeAreaPoint position=\"1,1\"/><points><HomeAreaPoint position=\"0,0\"/>"
        "<HomeAreaPoint position=\"1,0\"/><HomeAreaPoint position=\"1,1\"/></points></HomeArea>"
        "<HomePillar/><HomeText text=\"A\"/><HomeLampLight/><HomePointLight/><HomeObject/>"
        "</entities></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("parts.homx")));

    ASSERT_TRUE(doc()->load(path("parts.homx")));

    std::vector<int> types;
    for (HomeEntityBase* entity : doc()->entities())
        types.push_back(entity->typeId());
    // Eight elements stand at the top level and the first two are skipped; the other six must keep
    // the order of the text, from 10 for the area to 4 for the object.
    EXPECT_EQ(types, (std::vector<int>{10, 7, 8, 15, 12, 4}));
    // The text gives the area four corners; the one directly under HomeArea is dropped and the
    // three under points remain.
    EXPECT_EQ(entitiesOf<HomeArea>(doc())[0]->points().size(), 3u);
}

// A damaged file may link a room corner to something that is no wall; the corner then
// follows nothing and keeps its saved place.
TEST_F(RoomsDesignFileTest, ACornerLinkedToSomethingElseFollowsNothing)
{
    // The corner's linkWall names save id 1, which exists but belongs to the pillar, so it is the
    // class of the entity found that rules the link out, not a missing id.
    const QByteArray text =
        "<HomeDocument docVersion=\"2.0\"><entities><HomePillar saveId=\"1\"/>"
        "<HomeArea saveId=\"2\"><points><HomeAreaPoint position=\"0,0\" linkWall=\"1\" linkComp=\"1\"/>"
        "<HomeAreaPoint position=\"1,0\"/><HomeAreaPoint position=\"1,1\"/></points></HomeArea>"
        "</entities></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("link.homx")));

    ASSERT_TRUE(doc()->load(path("link.homx")));

    HomePillar* pillar = entitiesOf<HomePillar>(doc()).at(0);
    HomeAreaPoint* corner = entitiesOf<HomeArea>(doc()).at(0)->points().at(0);
    EXPECT_EQ(corner->getLinkWall(), nullptr);
    // Moving the pillar shows that the corner did not attach itself to it unnoticed: it must stay
    // at (0, 0).
    pillar->setPosition(Vector2(3, 3));
    EXPECT_EQ(corner->position(), Vector2(0, 0));
}

// An object whose symbol the library lacks, whose part list is missing or is not well-formed,
// or whose part list names a missing mesh, opens as an object with its symbol; the embedded
// bytes it names are saved again untouched.
TEST_F(RoomsDesignFileTest, ObjectsWithBrokenModelsOpenAndTheirFilesSaveUnchanged)
{
    // The first list never closes its FbxObjectEntity element, so it does not parse; the second
    // parses but names a mesh that the archive does not hold.
    const QByteArray broken = "<entities><FbxObjectEntity refMesh=\"x.mesh\"></entities>";
    const QByteArray lacking = "<entities><FbxObjectEntity refMesh=\"0123.mesh\"/></entities>";
    // The name is computed from the bytes; the archive entry, the customModel attribute and the
    // checks at the end all have to use this same value.
    const QString brokenName = embedFileName(broken, QString::fromLatin1(kPartListExtension));
    const QString lackingName = embedFileName(lacking, QString::fromLatin1(kPartListExtension));
    const QByteArray text = "<HomeDocument docVersion=\"2.0\"><entities>"
                            "<HomeObject saveId=\"1\" symbolUrl=\"/innersymbol/none.dxf\" position=\"1,2,0\" customModel=\""
                            + brokenName.toLatin1() + "\"><materials/></HomeObject>"
                            "<HomeObject saveId=\"2\" customModel=\"" + lackingName.toLatin1() + "\"/>"
                            "<HomeObject saveId=\"3\" customModel=\"ffff.metascene\"/>"
                            "</entities></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text},
                                      {QStringLiteral("embed/") + brokenName, broken},
                                      {QStringLiteral("embed/") + lackingName, lacking}}),
                               path("broken.homx")));

    ASSERT_TRUE(doc()->load(path("broken.homx")));

    const std::vector<HomeObject*> objects = entitiesOf<HomeObject>(doc());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->getSymbolSize(), Vector2(0, 0));
    EXPECT_EQ(objects[0]->getPosition2d(), Vector2(1, 2));
    for (HomeObject* object : objects)
        EXPECT_TRUE(object->meshRefs().empty());
    // The archive has no entry of this name, so there is nothing to refer to; the name alone must
    // last until the save below.
    EXPECT_EQ(objects[2]->customModelRef(), nullptr);

    ASSERT_TRUE(doc()->save(path("again.homx")));
    const ZipArchive again(path("again.homx"));
    // No parts were loaded from these lists, so the save could not rebuild them from meshes; equal
    // bytes show that the stored data itself was carried through.
    EXPECT_EQ(again.entryData(QStringLiteral("embed/") + brokenName), broken);
    EXPECT_EQ(again.entryData(QStringLiteral("embed/") + lackingName), lacking);
    const QByteArray saved = again.entryData(QStringLiteral("main.xml"));
    for (const QString& name : {brokenName, lackingName, QStringLiteral("ffff.metascene")})
        EXPECT_TRUE(saved.contains("customModel=\"" + name.toLatin1() + "\"")) << name.toStdString();
}
