/*
 * Builds a furnished two-wall design, saves it to an archive, loads it back, and checks both the
 * stored bytes and the behaviour of the loaded entities. Two further tests skip the builder and
 * load short hand-written XML, with parts at the wrong level and with a link to something that is
 * no wall. Everything runs on the fixture's one current document, so the tests that reload call
 * newDesign() between saving and loading. Saved archives are opened again on their own, apart from
 * the document, to compare their contents.
 */
#include "DocumentFixture.h"
#include "DocumentTestSupport.h"
#include "RoomTestSupport.h"
#include "ZipTestSupport.h"

#include "document/CustomModelCommand.h"
#include "document/DxfSymbol.h"
#include "document/EmbedFile.h"
#include "document/FbxObjectEntity.h"
#include "document/HomeDoor.h"
#include "document/HomeLampLight.h"
#include "document/HomeObject.h"
#include "document/HomePillar.h"
#include "document/HomePointLight.h"
#include "document/HomeEnvCube.h"
#include "document/HomeLinePoint.h"
#include "document/HomePowerBox.h"
#include "document/HomePowerLine.h"
#include "document/HomePowerPanel.h"
#include "document/HomeText.h"
#include "document/HomeWindow.h"
#include "document/MaterialSlot.h"
#include "document/RenderMaterial.h"
#include "document/ZipArchive.h"

#include "foundation/Files.h"

namespace {

// Takes the entry from the archive on disk, so a comparison sees what was written and not the live
// entities.
QByteArray mainXmlOf(const QString& path)
{
    return ZipArchive(path).entryData(QStringLiteral("main.xml"));
}

// Names keep the order of the archive's entries, so comparing two results with == checks that
// order too, not just which files are there.
std::vector<QString> entryNames(const QString& path)
{
    std::vector<QString> names;
    const ZipArchive archive(path);
    for (const auto& entry : archive.entries())
        names.push_back(entry.name);
    return names;
}

// The cast alone would also accept a class derived from T; the id comparison drops one that has a
// type id of its own. Results follow document order, which lets a test take walls[1] as the second
// wall added.
template <class T> std::vector<T*> entitiesOf(HomeDocument* document)
{
    std::vector<T*> found;
    for (HomeEntityBase* entity : document->entities()) {
        if (auto* typed = dynamic_cast<T*>(entity); typed && entity->typeId() == T::kTypeId)
            found.push_back(typed);
    }
    return found;
}

} // namespace

class RoomsDesignFileTest : public DocumentFixture {
protected:
    // Two joined walls with a door, a window, a power box, a switch panel and a power line
    // between them; a reflection cube; a room whose corners follow
    // the walls; furniture with a custom model, textured materials and a symbol; both lamps;
    // a pillar and a label.
    void buildDesign()
    {
        // The walls meet at (5, 0), which is the second position of south and the first of east;
        // hence end 1 of south is linked to end 0 of east.
        HomeWall* south = makeWall({0, 0}, {5, 0}, HomeWall::AlongX);
        HomeWall* east = makeWall({5, 0}, {5, 4}, HomeWall::AlongY);
        HomeWall::linkWalls(south, 1, east, 0);
        auto* door = new HomeDoor;
        door->setPosition(1.0f);
        door->setWidth(0.9f);
        south->addAttachment(door);
        auto* window = new HomeWindow;
        window->setPosition(1.5f);
        window->setWidth(1.2f);
        east->addAttachment(window);
        // The door and the window are not added themselves: they reach the document, and the saved
        // file, through the walls that carry them. South goes in before east, and the reload test
        // counts on that order.
        doc()->addEntity(south);
        doc()->addEntity(east);
        auto* box = new HomePowerBox;
        box->attachToWall(east, 1, Vector2(0.5f, 0.3f));
        doc()->addEntity(box);
        auto* panel = new HomePowerPanel;
        panel->attachToWall(south, 1, Vector2(2.5f, 1.3f));
        doc()->addEntity(panel);
        auto* line = new HomePowerLine;
        // The two points repeat the wall, the number 1 and the offset given to the box and the
        // panel, so the line joins those two places. Change one pair and the other has to follow.
        line->insertPoint(-1)->attachToWall(east, 1, Vector2(0.5f, 0.3f));
        line->insertPoint(-1)->attachToWall(south, 1, Vector2(2.5f, 1.3f));
        doc()->addEntity(line);
        auto* cube = new HomeEnvCube;
        cube->setPosition3d(Ogre::Vector3(2, 2, 1.5f));
        doc()->addEntity(cube);

        HomeArea* room = makeArea({{0, 0}, {5, 0}, {5, 4}, {0, 4}});
        // Only corners 0 and 1 are linked; corners 2 and 3 just keep their positions. Corner 1
        // lies at (5, 0), where end 0 of east is, and the reload test moves that end to see the
        // corner follow.
        room->points()[0]->linkToWall(south, 0);
        room->points()[1]->linkToWall(east, 0);
        room->getGroundMaterial()->setUvScale(2, 2);
        doc()->addEntity(room);

        EmbedFileManager& files = EmbedFileManager::instance();
        // The order is forced by the names: the mesh is embedded first because the part refers to
        // it by the returned name, and the list is embedded next because its bytes are made from
        // that part.
        const QString mesh = files.addFile("mesh bytes", QString::fromLatin1(kMeshExtension));
        auto* part = new FbxObjectEntity;
        part->setRefMesh(mesh);
        part->setObjectName(QStringLiteral("桌腿"));
        std::vector<FbxObjectEntity*> parts{part};
        const QString model = files.addFile(partListBytes(parts), QString::fromLatin1(kPartListExtension));
        // The list's bytes are already embedded, and the table is later given only the name of
        // that file, so the parts are no longer needed.
        destroyParts(parts);
        const QString texture = files.addFile("texture bytes", QStringLiteral("png"));

        auto* table = new HomeObject;
        table->setSymbolUrl(QStringLiteral("/innersymbol/dining_table.dxf"));
        table->setSymbolSize(symbols->getSymbol(table->symbolUrl())->bounds().size());
        table->setPosition3d(Ogre::Vector3(2, 2, 0));
        table->setRotation(30);
        doc()->addEntity(table);
        // The command is constructed while the table still has no custom model; the model, its
        // material and its size are set afterwards.
        commands.push(new CustomModelCommand(table));
        RenderMaterial* wood = newSlotMaterial("wood");
        editStringField(*wood, "diffuse", QStringLiteral("embed:") + texture);
        const std::vector<RenderMaterial*> materials{wood};
        table->setCustomModel(model, &materials);
        table->setCustomModelSize(1.2f, 0.8f);

        auto* spot = new HomeLampLight;
        spot->setPosition3d(Ogre::Vector3(1, 1, 2.89f));
        spot->setClosed(true);
        doc()->addEntity(spot);
        auto* ceiling = new HomePointLight;
        ceiling->setPosition3d(Ogre::Vector3(2.5f, 2, 2.72f));
        doc()->addEntity(ceiling);

        auto* pillar = new HomePillar;
        pillar->setPosition(Vector2(4.7f, 3.7f));
        doc()->addEntity(pillar);
        auto* label = new HomeText;
        label->setText(QStringLiteral("文本，文本，文本"));
        label->setPosition(Vector2(1, 3));
        doc()->addEntity(label);
    }
};

// Two saves are compared, so whatever loading drops or alters shows up as a difference in the
// second. Equality alone would miss a kind that neither save holds, which is why the element names
// are checked in the first one.
TEST_F(RoomsDesignFileTest, EveryEntityKindSavesAndLoadsBackToTheSameMainXml)
{
    buildDesign();
    ASSERT_TRUE(doc()->save(path("first.homx")));
    const QByteArray first = mainXmlOf(path("first.homx"));
    for (const char* element : {"<HomeWall", "<HomeDoor", "<HomeWindow", "<HomePowerBox", "<HomePowerPanel",
                                "<HomePowerLine", "<HomeLinePoint", "<HomeEnvCube", "<HomeArea",
                                "<HomeAreaPoint", "<HomeObject", "<HomeLampLight", "<HomePointLight",
                                "<HomePillar", "<HomeText"})
        EXPECT_TRUE(first.contains(element)) << element;

    // Without this the entities of buildDesign() would still be in the document, and the second
    // save would not prove what the load brought back.
    newDesign();
    ASSERT_TRUE(doc()->load(path("first.homx")));
    ASSERT_TRUE(doc()->save(path("second.homx")));

    EXPECT_EQ(mainXmlOf(path("second.homx")), first);
    EXPECT_EQ(entryNames(path("second.homx")), entryNames(path("first.homx")));
    EXPECT_EQ(entryNames(path("first.homx")).size(), 4u); // main.xml, mesh, part list, texture
}

TEST_F(RoomsDesignFileTest, ALoadedDesignHasItsLinksHoldsAndMeasuresBack)
{
    buildDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("design.homx")));

    const std::vector<HomeArea*> rooms = entitiesOf<HomeArea>(doc());
    const std::vector<HomeWall*> walls = entitiesOf<HomeWall>(doc());
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(walls.size(), 2u);
    HomeAreaPoint* corner = rooms[0]->points()[1];
    // Index 1 is east, since south was added first and loading keeps the order.
    EXPECT_EQ(corner->getLinkWall(), walls[1]);
    // Moves the start of east from (5, 0) to (5, -0.5). The corner arrives at the same point only
    // if the link works after loading, not merely if it was read.
    walls[1]->setPosition1(Vector2(5, -0.5f), false);
    EXPECT_EQ(corner->position(), Vector2(5, -0.5f));

    const std::vector<HomeObject*> objects = entitiesOf<HomeObject>(doc());
    ASSERT_EQ(objects.size(), 1u);
    // One reference is expected because the part list holds a single part with a single mesh.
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
    // An archive whose only entry is main.xml is enough for load() to succeed.
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("parts.homx")));

    ASSERT_TRUE(doc()->load(path("parts.homx")));

    std::vector<int> types;
    for (HomeEntityBase* entity : doc()->entities())
        types.push_back(entity->typeId());
    // The ids follow the order in the file: area 10, pillar 7, text 8, lamp light 15, point light
    // 12, object 4. The two leading elements, a corner and a model part, add nothing to the list.
    EXPECT_EQ(types, (std::vector<int>{10, 7, 8, 15, 12, 4}));
    // The area contains four corner elements, one directly inside it and three under "points";
    // only the three count. The stray one repeats the position (1, 1), so it is the count that
    // would give it away.
    EXPECT_EQ(entitiesOf<HomeArea>(doc())[0]->points().size(), 3u);
}

// A damaged file may link a room corner to something that is no wall; the corner then
// follows nothing and keeps its saved place.
TEST_F(RoomsDesignFileTest, ACornerLinkedToSomethingElseFollowsNothing)
{
    // The value linkWall="1" leads to the element with saveId 1, which here is the pillar.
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
    // A null link wall does not yet show that the corner ignores the pillar, so the pillar is
    // moved to (3, 3) and the corner must stay at (0, 0).
    pillar->setPosition(Vector2(3, 3));
    EXPECT_EQ(corner->position(), Vector2(0, 0));
}
