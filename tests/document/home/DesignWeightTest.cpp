// The weight of the design being edited is what the reader counts on the file a save writes:
// for a design holding every kind of entity and part, for the same design opened again, and
// after each kind of change an entity or one of its parts can go through. A kind, a part or a
// change the live weight forgot shows as a difference from the saved file. And a save never
// writes what the open refuses: a design taken past a limit behind the editor's back is not
// written, and the file there stays as it was.
#include "document/SampleDesign.h"
#include "document/ZipTestSupport.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignWeight.h"
#include "document/storage/ZipArchive.h"
#include "foundation/XmlFile.h"

#include <QFile>
#include <functional>

namespace {

using Totals = DesignWeight::Totals;

void countTree(const rapidxml::xml_node<>& element, std::size_t& elements, std::size_t& attributes)
{
    ++elements;
    for (auto* a = element.first_attribute(); a; a = a->next_attribute())
        ++attributes;
    for (auto* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            countTree(*child, elements, attributes);
    }
}

// What the saved file holds: units and the text as a save writes it by the reader itself, the
// rest by a parse of the whole "main.xml" and the archive's entries.
struct Counted {
    Totals totals;
    qint64 textBytes = 0;
};

Counted countedOnFile(const QString& path)
{
    Counted counted;
    Totals& totals = counted.totals;
    const DesignFile file(path);
    EXPECT_TRUE(file.isReadable());
    totals.kindUnits = file.countedKindUnits();
    totals.heldUnits = file.countedHeldUnits();
    totals.outlineUnits = file.countedOutlineUnits();
    totals.mainBytes = file.countedSaved().bytes;
    const QByteArray main = mainXmlOf(path);
    counted.textBytes = main.size();
    XmlDocument xml;
    EXPECT_TRUE(parseXmlBytes(main, xml));
    countTree(*xml.root(), totals.elements, totals.attributes);
    std::size_t entityElements = 0;
    std::size_t entityAttributes = 0;
    for (auto* entity = xml.root()->first_node("entities")->first_node(); entity; entity = entity->next_sibling())
        countTree(*entity, entityElements, entityAttributes);
    totals.outlineElements = totals.elements - entityElements;
    totals.outlineAttributes = totals.attributes - entityAttributes;
    const ZipArchive archive(path);
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.name.startsWith(QStringLiteral("embed/")))
            totals.embeddedBytes += entry.data.size();
    }
    return counted;
}

// Each measure alike. The text as the reader counts it what a save writes, the numbers a save
// gives entities and their parts as wide as a design's numbers can be: never shorter than the
// text, and longer by no more than that room for each element.
void expectSameTotals(const Totals& live, const Counted& file, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(live.kindUnits, file.totals.kindUnits);
    EXPECT_EQ(live.heldUnits, file.totals.heldUnits);
    EXPECT_EQ(live.outlineUnits, file.totals.outlineUnits);
    EXPECT_EQ(live.elements, file.totals.elements);
    EXPECT_EQ(live.attributes, file.totals.attributes);
    EXPECT_EQ(live.outlineElements, file.totals.outlineElements);
    EXPECT_EQ(live.outlineAttributes, file.totals.outlineAttributes);
    EXPECT_EQ(live.embeddedBytes, file.totals.embeddedBytes);
    EXPECT_EQ(live.mainBytes, file.totals.mainBytes);
    EXPECT_GE(live.mainBytes, file.textBytes);
    EXPECT_LE(live.mainBytes, file.textBytes + qint64(SavedForms::kWidestSaveNumber * file.totals.elements));
}

} // namespace

class DesignWeightTest : public SampleDesignFixture {
protected:
    DesignWeight& weight() { return doc()->weight(); }

    void expectWeightOfSavedFile(const char* when)
    {
        const Totals live = weight().totals();
        ASSERT_TRUE(doc()->save(path("weighed.homx"))) << when;
        expectSameTotals(live, countedOnFile(path("weighed.homx")), when);
    }
};

TEST_F(DesignWeightTest, TheLiveWeightIsWhatTheReaderCountsOnTheSavedFile)
{
    buildWholeDesign();
    expectWeightOfSavedFile("built");
    EXPECT_GT(weight().totals().heldUnits, 0u);

    newDesign();
    ASSERT_TRUE(doc()->load(path("weighed.homx")));
    expectWeightOfSavedFile("opened");

    // Every change below goes through the entities' own setters and signals, as the tools'
    // and panels' commands make them, on entities and parts the opened design never wrote.
    HomeWall* south = entitiesOf<HomeWall>(doc()).at(0);
    HomeWall* east = entitiesOf<HomeWall>(doc()).at(1);
    editStringField(*south->getFace0Material(), "diffuse", QString(9000, QLatin1Char('d')));
    expectWeightOfSavedFile("a wall's material named a long texture");

    east->attachments().at(0)->setAlive(false);
    expectWeightOfSavedFile("a window deleted");
    east->attachments().at(0)->setAlive(true);
    expectWeightOfSavedFile("the window back");

    entitiesOf<HomePillar>(doc()).at(0)->setSize(Vector2(6, 2));
    expectWeightOfSavedFile("a pillar made wider");
    // The objects, one drawn with an imported symbol, one showing a custom model: resized as the
    // panel resizes them, stood up as the 3D view scales them (the plan's picture of it stays
    // the same), and to a new model's size.
    HomeObject* drawn = entitiesOf<HomeObject>(doc()).at(1);
    ASSERT_TRUE(drawn->customModel().isEmpty());
    drawn->setScale2d(Vector2(30, 20));
    expectWeightOfSavedFile("an object made larger");
    const std::size_t heldBefore = weight().totals().heldUnits;
    drawn->setScale3d(Ogre::Vector3(30, 20, 3));
    expectWeightOfSavedFile("an object made taller");
    EXPECT_GT(weight().totals().heldUnits, heldBefore);
    HomeObject* modelled = entitiesOf<HomeObject>(doc()).at(0);
    ASSERT_FALSE(modelled->customModel().isEmpty());
    modelled->setCustomModelSize(12, 8);
    expectWeightOfSavedFile("an object's model made larger");

    entitiesOf<HomePowerLine>(doc()).at(0)->insertPoint(1)->attachToWall(south, 1, Vector2(3.5f, 1));
    HomeArea* room = entitiesOf<HomeArea>(doc()).at(0);
    auto* corner = new HomeAreaPoint;
    corner->setPositionSilently(Vector2(-1, 2));
    room->addPoint(corner);
    entitiesOf<HomeText>(doc()).at(0)->setText(QString(20000, QChar(0x6587)));
    HomeDecorateLine* moulding = entitiesOf<HomeDecorateLine>(doc()).at(0);
    std::vector<BezierCurvePoint2d*> profile;
    for (int i = 0; i < 40; ++i)
        profile.push_back(new BezierCurvePoint2d(float(i % 2), float(i)));
    // The curve lets go of the points it held without ending them, as an undo step keeps them.
    const std::vector<BezierCurvePoint2d*> replaced = moulding->profile()->points();
    moulding->profile()->setPoints(profile);
    for (BezierCurvePoint2d* point : replaced)
        point->destroy();
    expectWeightOfSavedFile("points, corners, text and profile grown");

    // An opening placed as the tool places it: a preview on the wall, moved, then its flag
    // cleared without a signal.
    auto* window = new HomeWindow;
    window->setPreview(true);
    window->setWidth(0.8f);
    south->addAttachment(window);
    window->setPosition(3.0f);
    expectWeightOfSavedFile("a window still a preview");
    window->setPreview(false);
    expectWeightOfSavedFile("the window placed");

    // A material that a model gave is no part of the file until the user edits it.
    HomeObject* table = entitiesOf<HomeObject>(doc()).at(0);
    RenderMaterial* given = newSlotMaterial("given");
    given->markModelDefault();
    table->addMaterial(given);
    expectWeightOfSavedFile("a model's own material");
    editStringField(*given, "orginalName", QString(9000, QLatin1Char('g')));
    expectWeightOfSavedFile("the model's material edited");

    south->setAlive(false);
    expectWeightOfSavedFile("a wall with its openings deleted");
    // Deleted and brought back, an entity weighs what it did; changed meanwhile, what it is now.
    HomeText* text = entitiesOf<HomeText>(doc()).at(0);
    text->setAlive(false);
    expectWeightOfSavedFile("a text deleted");
    text->setText(QString(1000, QLatin1Char('t')));
    text->setAlive(true);
    expectWeightOfSavedFile("the text back, changed while deleted");
    south->setAlive(true);
    expectWeightOfSavedFile("the wall back with its openings");
    south->setAlive(false);

    // What nothing shows weighs alike: layers and embedded symbols as the layer manager and the
    // symbol browser make them and take them out, drawings no object shows, files in use.
    const std::size_t outlineBefore = weight().totals().outlineUnits;
    HomeDesignLayer* others = doc()->findLayer(100);
    for (int i = 0; i < 40; ++i)
        others->createChild()->createChild();
    expectWeightOfSavedFile("80 layers added");
    EXPECT_GT(weight().totals().outlineUnits, outlineBefore);
    HomeDesignLayer* taken = others->children().at(3);
    others->takeChild(taken);
    expectWeightOfSavedFile("2 layers taken out");
    taken->destroy();

    ISymbolManager* library = ISymbolManager::service();
    std::vector<SymbolDefine*> imported;
    for (int i = 0; i < 40; ++i)
        imported.push_back(library->importDxfSymbol(QStringLiteral(HOMEDESIGN_TEST_DATA "/rect_1000x400.dxf")));
    expectWeightOfSavedFile("40 symbols imported that no object shows");
    library->removeSymbol(imported.at(7));
    expectWeightOfSavedFile("one of them removed");

    for (int i = 0; i < 40; ++i) {
        const QString file = EmbedFileManager::instance().addFile("file " + QByteArray::number(i), "png");
        RenderMaterial* material = newSlotMaterial("many");
        editStringField(*material, "diffuse", QStringLiteral("embed:") + file);
        table->addMaterial(material);
    }
    expectWeightOfSavedFile("40 embedded files in use");
}

// The top-level layers and the environment are every design's: a new design holds nothing
// beside its entities, nor does the file it saves.
TEST_F(DesignWeightTest, ANewDesignWeighsNothingBesideItsEntities)
{
    EXPECT_EQ(weight().totals().outlineUnits, 0u);
    ASSERT_TRUE(doc()->save(path("new.homx")));
    EXPECT_EQ(DesignFile(path("new.homx")).countedOutlineUnits(), 0u);
}

TEST_F(DesignWeightTest, APanelAsksWhetherAChangeWouldFitBeforeMakingIt)
{
    auto* text = new HomeText;
    doc()->addEntity(text);
    const std::size_t atMost = EntityHoldings::kMaxTextBytes;
    EXPECT_EQ(weight().limitPassedIfSet(text, "text", QString(int(atMost), QLatin1Char('a'))), DesignLimit::None);
    EXPECT_EQ(weight().limitPassedIfSet(text, "text", QString(int(atMost) + 1, QLatin1Char('a'))),
              DesignLimit::Holdings);
    // 22,000 Chinese characters are 66,000 bytes of UTF-8.
    EXPECT_EQ(weight().limitPassedIfSet(text, "text", QString(22000, QChar(0x4E2D))), DesignLimit::Holdings);
    EXPECT_EQ(text->text(), QString());
}

// The fonts texts ask for count once each, the first within a text's own unit, as the reader
// counts them: as texts come in a font of their own, take another's or leave theirs, and when
// a panel asks whether a change of size would fit.
TEST_F(DesignWeightTest, TheFontsOfTextsWeighAsTheReaderCountsThem)
{
    const auto newText = [this](float fontSize) {
        auto* text = new HomeText;
        text->setText(QStringLiteral("a"));
        text->setScalarField("fontSize", fontSize, true);
        doc()->addEntity(text);
        return text;
    };
    // A pixel size each, a text each.
    const auto size = [](int i) { return (float(i) + 1.5f) / 70.0f; };
    HomeText* first = newText(size(0));
    expectWeightOfSavedFile("one text");
    HomeText* second = newText(size(1));
    expectWeightOfSavedFile("a second font");
    EXPECT_EQ(weight().totals().heldUnits, EntityHoldings::kFontUnits);
    second->setScalarField("fontSize", size(0));
    expectWeightOfSavedFile("the second text in the first's font");
    EXPECT_EQ(weight().totals().heldUnits, 0u);
    editStringField(*first, "fontFamily", QStringLiteral("Other"));
    expectWeightOfSavedFile("the first text in a family of its own");
    second->setAlive(false);
    expectWeightOfSavedFile("the text in the first font deleted");
    EXPECT_EQ(weight().totals().heldUnits, 0u);

    // Up to the bound with texts each in a font of its own, the first text's font among them.
    newDesign();
    const std::size_t label = DesignFile::entityUnits("HomeText");
    const int most = int((DesignFile::kMaxDesignUnits + EntityHoldings::kFontUnits) / (label + EntityHoldings::kFontUnits));
    std::vector<HomeText*> texts;
    for (int i = 0; i < most; ++i)
        texts.push_back(newText(size(i)));
    ASSERT_EQ(weight().limitPassed(), DesignLimit::None);
    const QString unused = QString::number(size(most));
    const QString taken = QString::number(size(1));
    EXPECT_EQ(weight().limitPassedIfSet(texts[0], "fontSize", unused), DesignLimit::None) << "one font for another";
    EXPECT_EQ(weight().limitPassedIfSet(texts[0], "fontSize", taken), DesignLimit::None) << "a font fewer";
    newText(size(0));
    EXPECT_EQ(weight().limitPassedIfSet(texts[0], "fontSize", unused), DesignLimit::Holdings)
        << "a font more: the first still shows in the new text";
    EXPECT_EQ(weight().limitPassedIfSet(texts[0], "fontSize", taken), DesignLimit::None);
    newText(size(most));
    EXPECT_EQ(weight().limitPassed(), DesignLimit::Holdings);
}

namespace {

struct BehindTheBack {
    const char* what;
    std::function<void(HomeDocument*)> make;
    DesignLimit limit;
    // Whether the live weight sees it too: how far a file deflates only the archive tells.
    bool weighed = true;
};

} // namespace

// Whatever made the design (a fault of a tool, a plug-in, a script), the save reads what it
// would write as the open reads it: a file the open refuses is never written.
TEST_F(DesignWeightTest, ASaveNeverWritesWhatTheOpenRefuses)
{
    const std::vector<BehindTheBack> cases = {
        {"a text of 70,000 characters",
         [](HomeDocument* document) {
             auto* text = new HomeText;
             text->setText(QString(70000, QLatin1Char('x')));
             document->addEntity(text);
         },
         DesignLimit::Holdings},
        {"22,000 Chinese characters in a text",
         [](HomeDocument* document) {
             auto* text = new HomeText;
             text->setText(QString(22000, QChar(0x4E2D)));
             document->addEntity(text);
         },
         DesignLimit::Holdings},
        {"7,501 walls each with a window",
         [](HomeDocument* document) {
             for (int i = 0; i < 7501; ++i) {
                 HomeWall* wall = makeWall({float(i), 0}, {float(i), 3}, HomeWall::AlongY);
                 auto* window = new HomeWindow;
                 window->setWidth(1);
                 wall->addAttachment(window);
                 document->addEntity(wall);
             }
         },
         DesignLimit::Entities},
        {"a \"main.xml\" of more than 128 MiB in names of a unit each",
         [](HomeDocument* document) {
             const QString name(8191, QLatin1Char('n'));
             for (qint64 i = 0; i < DesignFile::kMaxMainXmlBytes / name.size(); ++i) {
                 auto* object = new HomeObject;
                 object->setSymbolUrl(name);
                 document->addEntity(object);
             }
         },
         DesignLimit::Document},
        {"an outline of more than a million attributes in layers",
         [](HomeDocument* document) {
             HomeDesignLayer* parent = document->findLayer(3);
             for (int i = 0; i < 170000; ++i)
                 parent->createChild();
         },
         DesignLimit::Document},
        {"an embedded picture of 5 MiB that deflates to a thousandth, as a zip bomb does",
         [](HomeDocument* document) {
             const QString name = EmbedFileManager::instance().addFile(QByteArray(5 << 20, '\0'), QStringLiteral("bmp"));
             RenderMaterial* face = static_cast<HomeWall*>(document->entities().at(0))->getFace0Material();
             editStringField(*face, "diffuse", QStringLiteral("embed:") + name);
         },
         DesignLimit::Unreadable, false},
    };
    for (const BehindTheBack& past : cases) {
        SCOPED_TRACE(past.what);
        newDesign();
        doc()->addEntity(makeWall({0, 0}, {4, 0}, HomeWall::AlongX));
        ASSERT_TRUE(doc()->save(path("kept.homx")));
        QFile kept(path("kept.homx"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        const QByteArray before = kept.readAll();
        kept.close();

        past.make(doc());
        DesignLimit refused = DesignLimit::None;
        EXPECT_FALSE(doc()->save(path("kept.homx"), &refused));
        EXPECT_EQ(refused, past.limit);
        EXPECT_EQ(weight().limitPassed(), past.weighed ? past.limit : DesignLimit::None);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), before);
        kept.close();
        EXPECT_FALSE(doc()->save(path("fresh.homx")));
        EXPECT_FALSE(QFile::exists(path("fresh.homx")));
    }
}
