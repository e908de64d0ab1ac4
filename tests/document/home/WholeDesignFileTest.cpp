/*
 * Checks that a design holding every class of the file format survives a save and a load, and that
 * damaged or incomplete files still open and can be saved again. The first tests build a design
 * through the fixture, save it, start a new document and load the file, then compare texts or move
 * entities to see that their links are live. The later ones wrap hand-written XML in an archive
 * and load that. The damaged files run through one table of cases, where each case gives its
 * entities, the number expected after the load and an optional check on the document and its saved
 * text.
 */
#include "document/SampleDesign.h"
#include "document/WallTestSupport.h"
#include "document/ZipTestSupport.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/contents/HomeRule.h"
#include "document/symbols/SymbolDefine.h"

#include "foundation/XmlFile.h"

#include <functional>
#include <set>
#include <string>

namespace {

// The element names of the saved entities and their parts, each once.
std::set<std::string> elementNames(const QByteArray& mainXml)
{
    // A text that does not parse gives an empty set, so a caller that expects names fails on each
    // of them instead of passing by accident.
    XmlDocument xml;
    std::set<std::string> names;
    if (!parseXmlBytes(mainXml, xml))
        return names;
    // The lambda calls itself for nested elements, which needs a named std::function captured by
    // reference; auto could not be used inside its own initializer. The root's own name is not
    // collected, only those below it.
    std::function<void(rapidxml::xml_node<>*)> walk = [&](rapidxml::xml_node<>* element) {
        for (auto* child = element->first_node(); child; child = child->next_sibling()) {
            // Text and other nodes that are not elements are passed over.
            if (child->type() == rapidxml::node_element) {
                names.insert(child->name());
                walk(child);
            }
        }
    };
    walk(xml.root());
    return names;
}

} // namespace

using WholeDesignFileTest = SampleDesignFixture;

// One element of every class the design file can hold comes back as the same text.
TEST_F(WholeDesignFileTest, EveryClassSavesAndLoadsBackToTheSameMainXml)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("first.homx")));
    const QByteArray first = mainXmlOf(path("first.homx"));
    const std::set<std::string> names = elementNames(first);
    // Whole element names are compared, so HomeArea is not satisfied by a HomeAreaPoint. The set
    // holds a name at most once, so the count is 1 or 0 however many elements there are.
    for (const char* name :
         {"HomeWall", "WallLink", "HomeDoor", "HomeWindow", "HomePowerBox", "HomePowerPanel", "HomePowerLine",
          "HomeLinePoint", "HomeArea", "HomeAreaPoint", "HomeObject", "HomeLampLight", "HomePointLight", "HomePillar",
          "HomeText", "HomeRule", "HomeCeiling", "HomeCeilingRectangleShape", "HomeDecorateLine", "BezierCurveLine2d",
          "BezierCurvePoint2d", "RenderMaterial", "EnvReflectMaterial", "HomeEnvCube", "HomeEnv", "HomeDesignLayer",
          "SymbolDefine", "DxfSymbol"})
        EXPECT_EQ(names.count(name), 1u) << name;

    newDesign();
    ASSERT_TRUE(doc()->load(path("first.homx")));
    ASSERT_TRUE(doc()->save(path("second.homx")));

    EXPECT_EQ(mainXmlOf(path("second.homx")), first);
    EXPECT_EQ(entryNames(path("second.homx")), entryNames(path("first.homx")));
}

TEST_F(WholeDesignFileTest, LoadedRulesAndMouldingsFollowTheirLoadedEntities)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("design.homx")));

    // The lookups by index rely on the order in which the sample design adds its entities, which
    // the load keeps. Using at() turns an absent entity into an exception instead of an undefined
    // read.
    HomeWall* south = entitiesOf<HomeWall>(doc()).at(0);
    HomePillar* pillar = entitiesOf<HomePillar>(doc()).at(0);
    HomeRule* rule = entitiesOf<HomeRule>(doc()).at(0);
    HomeCeiling* ceiling = entitiesOf<HomeCeiling>(doc()).at(0);
    const std::vector<HomeDecorateLine*> mouldings = entitiesOf<HomeDecorateLine>(doc());
    ASSERT_EQ(mouldings.size(), 2u);
    // Links are stored as save ids, so these comparisons show that the ids were resolved to the
    // newly loaded objects.
    EXPECT_EQ(rule->anchorEntity0(), south);
    EXPECT_EQ(rule->anchorEntity1(), pillar);
    EXPECT_EQ(mouldings[0]->attachEntity(), ceiling);
    EXPECT_EQ(mouldings[1]->attachEntity(), south);
    EXPECT_TRUE(mouldings[0]->isVisible(true));
    // Type 18 is the rectangular ceiling shape, which is also what a ceiling without a usable
    // shape gets in the cases below.
    EXPECT_EQ(ceiling->getShape()->typeId(), 18);
    EXPECT_NE(doc()->findLayer(ceiling->layerId()), nullptr);

    // The rule's end on the pillar's bottom side moves with it.
    const Vector2 before = rule->worldPoint1();
    pillar->setPosition(pillar->position() + Vector2(0, 1));
    expectNear(rule->worldPoint1(), before + Vector2(0, 1));

    // The counter is connected only now, so it sees nothing of the load. Moving one end of the
    // wall must reach the moulding exactly once: 0 would mean that the loaded moulding does not
    // listen to its carrier, 2 that it was connected twice.
    GeometryCounter counter;
    mouldings[1]->geometryChanged.connect(&counter, &GeometryCounter::onChanged);
    south->setPosition2(Vector2(6, 0));
    EXPECT_EQ(counter.count, 1);
    EXPECT_FLOAT_EQ(mouldings[1]->getProfileHeight(), 0.08f);
}

// A carrier deleted before the save is not written, so the reopened moulding has none: it
// hides and answers its face queries without one.
TEST_F(WholeDesignFileTest, AMouldingWhoseCarrierWasDeletedReopensHidden)
{
    HomeWall* wall = makeWall({0, 0}, {4, 0}, HomeWall::AlongX);
    doc()->addEntity(wall);
    doc()->addEntity(mouldingOn(wall, 3));
    // The wall is only marked as deleted here. The save leaves it out but still writes the
    // moulding, so one entity is expected after the load.
    wall->setAlive(false);
    ASSERT_TRUE(doc()->save(path("deleted.homx")));

    newDesign();
    ASSERT_TRUE(doc()->load(path("deleted.homx")));

    ASSERT_EQ(doc()->entities().size(), 1u);
    auto* moulding = static_cast<HomeDecorateLine*>(doc()->entities()[0]);
    EXPECT_EQ(moulding->attachEntity(), nullptr);
    EXPECT_FALSE(moulding->isVisible(true));
    // The cast is valid only for the interface whose id is asked for, so the two must be changed
    // together.
    auto* face = static_cast<IResizableInPlaneEntity*>(moulding->queryInterface(ResizableInPlaneEntityId));
    // Without a carrier the face falls back to a fixed plane at the origin with its x axis along
    // the world's.
    EXPECT_EQ(face->planeOrigin(), Ogre::Vector3::ZERO);
    EXPECT_EQ(face->planeXAxis(), Ogre::Vector3::UNIT_X);
    // Writing the moulding must also work while it has no carrier to name.
    EXPECT_TRUE(doc()->save(path("again.homx")));
}

namespace {

// Returns the bytes of an archive whose only entry is main.xml. The entities go in as raw XML
// without escaping, so a case can hold any elements it likes, but the whole must stay well-formed.
QByteArray designFile(const QByteArray& entities)
{
    return zipOf({{"main.xml", "<HomeDocument docVersion=\"2.0\" appVersion=\"1\"><entities>" + entities
                                   + "</entities></HomeDocument>"}});
}

// A valid profile of two points, used where the carrier alone is meant to be wrong, so that a
// missing shape cannot be the reason why the moulding hides.
const QByteArray kProfile = "<shape><BezierCurveLine2d><points><BezierCurvePoint2d position=\"0,0\"/>"
                            "<BezierCurvePoint2d position=\"0,8\"/></points></BezierCurveLine2d></shape>";

// Takes the last entity without checking its class, so a case that uses this must put its moulding
// last, as the one with the pillar does. The list must not be empty; the count is asserted before
// the checks run.
HomeDecorateLine* onlyMoulding(HomeDocument* d)
{
    return static_cast<HomeDecorateLine*>(d->entities().back());
}

// The count is that of top-level entities after the load: skipped elements and attachments inside
// a wall are not part of it.
struct HostileCase {
    const char* name;
    QByteArray entities;
    std::size_t count;
    // Further checks on the document and on the text saved afterwards.
    std::function<void(HomeDocument*, const QByteArray&)> check;
};

// Has the signature of a case's check, so it can stand in the table directly; the saved text is
// not needed here.
void expectHiddenWithoutCarrier(HomeDocument* d, const QByteArray&)
{
    HomeDecorateLine* moulding = onlyMoulding(d);
    EXPECT_EQ(moulding->attachEntity(), nullptr);
    EXPECT_FALSE(moulding->isVisible(true));
    auto* face = static_cast<IResizableInPlaneEntity*>(moulding->queryInterface(ResizableInPlaneEntityId));
    EXPECT_EQ(face->planeOrigin(), Ogre::Vector3::ZERO);
    // The result is not compared: the call only has to return when there is no carrier to measure.
    face->rectInPlane();
}

} // namespace

// Ceilings, mouldings, rules and openings with parts missing, or with parts of the wrong
// class, load without crashing and save whole again.
TEST_F(WholeDesignFileTest, HostilePartsOfTheseClassesLoadAndSaveWhole)
{
    const HostileCase cases[] = {
        {"ceiling without shape",
         "<HomeCeiling saveId=\"1\" size=\"1,1,0.2\"><materials><RenderMaterial/></materials></HomeCeiling>", 1,
         [](HomeDocument* d, const QByteArray& saved) {
             // The missing shape is replaced on load by a rectangle, which the save then writes as
             // an element without attributes.
             EXPECT_EQ(static_cast<HomeCeiling*>(d->entities()[0])->getShape()->typeId(), 18);
             EXPECT_TRUE(saved.contains("<HomeCeilingRectangleShape/>"));
         }},
        {"ceiling with a wall for a shape", "<HomeCeiling saveId=\"1\"><HomeWall/><materials/></HomeCeiling>", 1,
         [](HomeDocument* d, const QByteArray& saved) {
             EXPECT_EQ(static_cast<HomeCeiling*>(d->entities()[0])->getShape()->typeId(), 18);
             EXPECT_FALSE(saved.contains("<HomeWall"));
         }},
        {"ceiling shape alone among entities", "<HomeCeilingRectangleShape/><HomeCeiling/>", 1, {}},
        {"moulding without carrier", "<HomeDecorateLine saveId=\"1\" attachEntity=\"-1\" attachFace=\"0\">" + kProfile
                                         + "</HomeDecorateLine>",
         1, expectHiddenWithoutCarrier},
        {"moulding on a missing id", "<HomeDecorateLine saveId=\"1\" attachEntity=\"77\">" + kProfile
                                         + "</HomeDecorateLine>",
         1, expectHiddenWithoutCarrier},
        {"moulding on a pillar", "<HomePillar saveId=\"1\"/><HomeDecorateLine saveId=\"2\" attachEntity=\"1\">"
                                     + kProfile + "</HomeDecorateLine>",
         2, expectHiddenWithoutCarrier},
        {"moulding on itself", "<HomeDecorateLine saveId=\"1\" attachEntity=\"1\"/>", 1,
         [](HomeDocument* d, const QByteArray& saved) {
             // The save id refers to the moulding itself, which must count as no carrier. Setting
             // the position afterwards must neither follow such a link in a circle nor need a
             // carrier.
             expectHiddenWithoutCarrier(d, saved);
             onlyMoulding(d)->setLocalPos(Ogre::Vector3(1, 1, 0));
         }},
        {"moulding without shape and material", "<HomeDecorateLine saveId=\"1\"/>", 1,
         [](HomeDocument* d, const QByteArray& saved) {
             EXPECT_NE(onlyMoulding(d)->profile(), nullptr);
             EXPECT_NE(onlyMoulding(d)->material(), nullptr);
             // The expected text includes the writer's indentation: RenderMaterial lies four
             // levels below the root, hence the four tabs. A change in formatting breaks this
             // check even when the content is right.
             EXPECT_TRUE(saved.contains("<material>\n\t\t\t\t<RenderMaterial"));
         }},
        {"moulding with foreign parts",
         "<HomeDecorateLine saveId=\"1\"><shape><HomeCeiling/></shape><material><HomeWall/></material>"
         "</HomeDecorateLine>",
         1,
         [](HomeDocument* d, const QByteArray& saved) {
             // The ceiling is not taken for a curve; the moulding still has a profile object, but
             // one without points.
             EXPECT_TRUE(onlyMoulding(d)->profile()->points().empty());
             EXPECT_FALSE(saved.contains("<HomeWall") || saved.contains("<HomeCeiling"));
         }},
        {"curve among entities", "<BezierCurveLine2d/><BezierCurvePoint2d/><HomePillar/>", 1, {}},
        {"window without materials",
         "<HomeWall saveId=\"1\" position1=\"0,0\" position2=\"4,0\"><attachments><HomeWindow position=\"2\"/>"
         "</attachments></HomeWall>",
         1,
         [](HomeDocument* d, const QByteArray& saved) {
             HomeWall* wall = static_cast<HomeWall*>(d->entities()[0]);
             ASSERT_EQ(wall->attachments().size(), 1u);
             auto* window = static_cast<HomeWindow*>(wall->attachments()[0]);
             // The window must have its materials even though the text gives none, since other
             // code may ask for them by role or by name.
             EXPECT_NE(window->frameMaterial(), nullptr);
             EXPECT_NE(window->pieceFrameMaterial(), nullptr);
             EXPECT_NE(window->findMaterial(QStringLiteral("glass")), nullptr);
             EXPECT_TRUE(saved.contains("<HomeWindow"));
         }},
        {"window with a wall for materials",
         "<HomeWall saveId=\"1\"><attachments><HomeWindow><materials><HomeWall/></materials></HomeWindow>"
         "<HomeCeiling/><HomeDecorateLine/></attachments></HomeWall>",
         1,
         [](HomeDocument* d, const QByteArray&) {
             HomeWall* wall = static_cast<HomeWall*>(d->entities()[0]);
             // Of the three elements under attachments only the window may hang on a wall; the
             // ceiling and the moulding are dropped.
             ASSERT_EQ(wall->attachments().size(), 1u);
             EXPECT_NE(static_cast<HomeWindow*>(wall->attachments()[0])->frameMaterial(), nullptr);
         }},
        {"rule anchored to a missing id",
         "<HomeRule saveId=\"1\" direction=\"1,0\" worldPoint0=\"0,0\" worldPoint1=\"3,0\" anchorEntity0=\"55\"/>",
         1,
         [](HomeDocument* d, const QByteArray&) {
             auto* rule = static_cast<HomeRule*>(d->entities()[0]);
             EXPECT_EQ(rule->anchorEntity0(), nullptr);
             // With the anchor gone the rule uses its saved world points. The line point lies 1
             // away from the measured end, across the direction: for direction (1, 0), the end (3,
             // 0) gives (3, 1).
             expectNear(rule->linePoint1(), {3, 1});
         }},
        {"rules anchored to themselves and to each other",
         "<HomeRule saveId=\"1\" direction=\"1,0\" anchorEntity0=\"1\" anchorPoint0=\"1\"/>"
         "<HomeRule saveId=\"2\" direction=\"1,0\" anchorEntity0=\"3\"/>"
         "<HomeRule saveId=\"3\" direction=\"0,1\" anchorEntity1=\"2\"/>",
         3,
         [](HomeDocument* d, const QByteArray&) {
             // The first rule is anchored to itself and the other two to each other, so a move
             // that followed anchors without end would never return from this loop.
             for (HomeEntityBase* entity : d->entities())
                 static_cast<HomeRule*>(entity)->setPosition(Vector2(1, 1));
         }},
        {"moulding on another moulding",
         "<HomeDecorateLine saveId=\"1\" attachEntity=\"2\"/><HomeDecorateLine saveId=\"2\" attachEntity=\"1\"/>",
         2,
         [](HomeDocument* d, const QByteArray& saved) {
             for (HomeEntityBase* entity : d->entities()) {
                 auto* moulding = static_cast<HomeDecorateLine*>(entity);
                 EXPECT_FALSE(moulding->isVisible(true));
                 moulding->setLocalPos(Ogre::Vector3(1, 1, 0));
             }
             // The link from the second moulding to the first was dropped on load, so the save
             // must not bring it back.
             EXPECT_FALSE(saved.contains("attachEntity=\"1\""));
         }},
    };

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document, because the file names are reused and the count
        // would otherwise include entities of the case before.
        newDesign();
        ASSERT_TRUE(writeFileBytes(designFile(c.entities), path("hostile.homx")));

        EXPECT_TRUE(doc()->load(path("hostile.homx")));

        // This must stop the test on a mismatch, since the checks index into the entities and cast
        // them without looking.
        ASSERT_EQ(doc()->entities().size(), c.count);
        // The save comes before the check, so the text shows the design as loaded, without the
        // changes that some checks make to it.
        ASSERT_TRUE(doc()->save(path("after.homx")));
        // Cases without further checks leave the function empty, and calling an empty
        // std::function throws.
        if (c.check)
            c.check(doc(), mainXmlOf(path("after.homx")));
    }
}

// An object may name a symbol the file does not hold, or one whose stored drawing reaches
// beyond float range: such objects open without size and keep their symbol's URL, and the
// plan frame stays that of the drawable objects. A coordinate that is no finite number keeps
// its default, so that drawing stays finite and loads.
TEST_F(WholeDesignFileTest, ObjectsWithAnUnknownOrOutOfRangeSymbolOpenWithoutSize)
{
    const QByteArray drawing = "<lines><DL_LineData x1=\"0\" y1=\"0\" x2=\"1000\" y2=\"400\"/></lines>";
    // The symbols stand after the objects that name them, so an object's symbol has to be found
    // whatever the order in the text. The value 1e300 fits a double but not a float, whose largest
    // value is about 3.4e38.
    const QByteArray text =
        "<HomeDocument docVersion=\"2.0\" appVersion=\"1\"><entities>"
        "<HomeObject saveId=\"1\" symbolUrl=\"embed:far\" position=\"9,9,0\"/>"
        "<HomeObject saveId=\"2\" symbolUrl=\"embed:gone\" position=\"-9,-9,0\"/>"
        "<HomeObject saveId=\"3\" symbolUrl=\"embed:ok\" position=\"3,1,0\"/>"
        "</entities><embedSymbols>"
        "<SymbolDefine title=\"far\"><DxfSymbol symbolUrl=\"embed:far\">"
        "<lines><DL_LineData x1=\"0\" y1=\"0\" x2=\"1e300\" y2=\"1\"/></lines></DxfSymbol></SymbolDefine>"
        "<SymbolDefine title=\"nan\"><DxfSymbol symbolUrl=\"embed:nan\">"
        "<circles><DL_CircleData cx=\"nan\" cy=\"0\" radius=\"1\"/></circles></DxfSymbol></SymbolDefine>"
        "<SymbolDefine title=\"ok\"><DxfSymbol symbolUrl=\"embed:ok\">" + drawing + "</DxfSymbol></SymbolDefine>"
        "</embedSymbols></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("symbols.homx")));

    ASSERT_TRUE(doc()->load(path("symbols.homx")));

    EXPECT_EQ(symbols->getSymbol(QStringLiteral("embed:far")), nullptr);
    const DxfSymbol* nanSymbol = symbols->getSymbol(QStringLiteral("embed:nan"));
    ASSERT_NE(nanSymbol, nullptr);
    // The unreadable cx keeps its default of 0, so the circle of radius 1 lies around the origin
    // and its lower corner is (-1, -1).
    EXPECT_EQ(nanSymbol->bounds().min, Vector2(-1, -1));
    ASSERT_NE(symbols->getSymbol(QStringLiteral("embed:ok")), nullptr);
    ASSERT_EQ(doc()->entities().size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(doc()->entities()[i]->bounds().size(), Vector2(0, 0)) << "object " << i;
    // Only the third object counts. Its drawing of 1000 by 400 units measures 1 by 0.4 in the
    // plan, centred on (3, 1): x runs from 3 - 0.5 to 3 + 0.5 and y from 1 - 0.2 to 1 + 0.2. The
    // objects at (9, 9) and (-9, -9) would stretch the frame if they were included.
    const Box2d frame = doc()->getBounds2d();
    EXPECT_FLOAT_EQ(frame.min.x, 2.5f);
    EXPECT_FLOAT_EQ(frame.max.x, 3.5f);
    EXPECT_FLOAT_EQ(frame.min.y, 0.8f);
    EXPECT_FLOAT_EQ(frame.max.y, 1.2f);

    ASSERT_TRUE(doc()->save(path("again.homx")));
    const QByteArray saved = mainXmlOf(path("again.homx"));
    EXPECT_TRUE(saved.contains("symbolUrl=\"embed:far\"") && saved.contains("symbolUrl=\"embed:gone\""));
    // The element name is part of the pattern because the object's own symbolUrl stays in the
    // text; only the refused drawing must be gone.
    EXPECT_FALSE(saved.contains("<DxfSymbol symbolUrl=\"embed:far\""));
}
