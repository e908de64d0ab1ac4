/*
 * Builds symbol libraries in a temporary application folder and checks how their list of entries
 * is filled, searched, changed and saved. A library reads innersymbol/config.xml when it is
 * constructed, so the config and its drawings must be in place first. The list then holds the
 * configured entries, the two lamps and, behind them, imported or embedded symbols. The tests
 * follow that order by index and watch lookups by URL, the current symbol and its signal, and the
 * callback for embedded symbols. The last two tests stand apart: one walks the shipped library,
 * the other checks the XML of a single entry.
 */
#include "document/SymbolTestSupport.h"

#include "document/symbols/DfxDataClass.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The three entries cover different cases: the first sets every attribute the tests read back, the
// second has only a title and a file, and the third names a drawing that no test copies into
// place. The Comment element must not become an entry.
const char* kThreeSymbols = R"(<?xml version="1.0" encoding="utf-8"?>
<symbols>
  <SymbolDefine title="双人床" file="a.dxf" iconScale="0.8" isEmbed="0" resPath3d="/facility3d/bed/metaScene.xml"
                heightPosition="0.5" unifiedMaterial="wood"/>
  <Comment text="not a symbol"/>
  <SymbolDefine title="沙发" file="b.dxf"/>
  <SymbolDefine title="丢失" file="missing.dxf"/>
</symbols>)";

class SymbolLibrary : public testing::Test {
protected:
    TempAppDir app;

    // The drawings and the config go into this folder, so it has to exist before writeConfig or
    // addDrawing runs.
    SymbolLibrary() { QDir(app.dir.path()).mkdir(QStringLiteral("innersymbol")); }

    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but carries on.
    void writeConfig(const QByteArray& text)
    {
        ASSERT_TRUE(writeFileBytes(text, app.path(QStringLiteral("/innersymbol/config.xml"))));
    }
    void addDrawing(const char* fixture, const QString& name)
    {
        const QString target = app.path(QStringLiteral("/innersymbol/") + name);
        // QFile::copy refuses to overwrite an existing file. Removing the target first lets a test
        // build the library twice in the same folder.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(symbolData(fixture), target));
    }
    // Puts a fixture into the application folder under a name of the test's choosing, since title
    // and URL of an import derive from the file name. It uses EXPECT because ASSERT needs a
    // function returning void.
    QString copyOut(const char* fixture, const QString& name)
    {
        const QString path = app.path(QStringLiteral("/") + name);
        EXPECT_TRUE(QFile::copy(symbolData(fixture), path));
        return path;
    }
    // Writes all files before constructing the library, which reads them in its constructor. A
    // test may call this more than once: each call gives an independent library over the same
    // folder, as if the program had been started again.
    std::unique_ptr<ISymbolManager> threeSymbolLibrary()
    {
        writeConfig(kThreeSymbols);
        addDrawing("curves.dxf", QStringLiteral("a.dxf"));
        addDrawing("lines.dxf", QStringLiteral("b.dxf"));
        testing::internal::CaptureStderr(); // the missing drawing is reported there
        auto library = std::make_unique<ISymbolManager>();
        testing::internal::GetCapturedStderr();
        return library;
    }
};

QStringList titles(const ISymbolManager& library)
{
    QStringList out;
    for (SymbolDefine* entry : library.symbols())
        out << entry->title();
    return out;
}

} // namespace

TEST_F(SymbolLibrary, ConfiguredSymbolsComeFirstThenTheTwoLamps)
{
    auto library = threeSymbolLibrary();
    EXPECT_EQ(titles(*library), (QStringList{"双人床", "沙发", "丢失", "吸顶灯", "射灯"}));
    const auto& symbols = library->symbols();
    // With configured symbols present, the first one becomes current without any call to
    // setCurrentSymbol.
    EXPECT_EQ(library->getCurrentSymbol(), symbols[0]->symbol());

    EXPECT_EQ(symbols[0]->symbol()->symbolUrl(), QStringLiteral("/innersymbol/a.dxf"));
    EXPECT_FLOAT_EQ(symbols[0]->iconScale(), 0.8f);
    EXPECT_FLOAT_EQ(symbols[0]->heightPosition(), 0.5f);
    EXPECT_FALSE(symbols[0]->symbol()->bounds().isEmpty());
    EXPECT_EQ(library->getResPath3d(QStringLiteral("/innersymbol/a.dxf")), QStringLiteral("/facility3d/bed/metaScene.xml"));
    EXPECT_EQ(library->getUnifiedMaterial(QStringLiteral("/innersymbol/a.dxf")), QStringLiteral("wood"));

    // a drawing that cannot be read still has its entry, found with empty geometry
    DxfSymbol* missing = library->getSymbol(QStringLiteral("/innersymbol/missing.dxf"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isNull());
    EXPECT_TRUE(missing->bounds().isEmpty());
    // The lookup works by the drawing's identity and leads back to the third entry, even though
    // that drawing has no geometry.
    EXPECT_EQ(library->findSymbolDefine(missing), symbols[2]);
}

TEST_F(SymbolLibrary, LookupByUrlIsExact)
{
    auto library = threeSymbolLibrary();
    DxfSymbol* lamp = library->getSymbol(QStringLiteral("/innersymbol/pointlight"));
    ASSERT_NE(lamp, nullptr);
    // A lamp is found but holds a symbol without geometry. That differs from an unknown URL, for
    // which getSymbol returns a null pointer.
    EXPECT_TRUE(lamp->isNull());
    EXPECT_EQ(library->findSymbolDefine(lamp)->title(), QStringLiteral("吸顶灯"));
    EXPECT_TRUE(library->getSymbol(QStringLiteral("/innersymbol/lamplight"))->isNull());
    // Near misses: two URLs that differ only in upper and lower case, a file name without its
    // folder, and an empty string.
    for (const char* url : {"/innersymbol/PointLight", "/innersymbol/A.dxf", "a.dxf", ""}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(library->getSymbol(QString::fromUtf8(url)), nullptr);
        EXPECT_TRUE(library->getResPath3d(QString::fromUtf8(url)).isEmpty());
        EXPECT_TRUE(library->getUnifiedMaterial(QString::fromUtf8(url)).isEmpty());
    }
    EXPECT_EQ(library->findSymbolDefine(nullptr), nullptr);
}

TEST_F(SymbolLibrary, AMissingOrUselessConfigLeavesOnlyTheLamps)
{
    const QByteArray configs[] = {
        QByteArray(),                                  // the file is missing
        QByteArray(""),                                // empty
        QByteArray("<symbols><SymbolDefine title="),   // not well-formed
        QByteArray("<library><SymbolDefine title=\"x\" file=\"a.dxf\"/></library>"), // wrong root
        QByteArray("<symbols/>"),
    };
    bool first = true;
    for (const QByteArray& config : configs) {
        SCOPED_TRACE(config.toStdString());
        // Each round starts without a config. The first round leaves it that way to cover the
        // missing file; the later ones write their text, the empty one included.
        QFile::remove(app.path(QStringLiteral("/innersymbol/config.xml")));
        if (!first)
            writeConfig(config);
        first = false;
        ISymbolManager library;
        EXPECT_EQ(titles(library), (QStringList{"吸顶灯", "射灯"}));
        // The lamps do not become current by themselves, so a library without configured symbols
        // starts with no current symbol.
        EXPECT_EQ(library.getCurrentSymbol(), nullptr);
    }
}

TEST_F(SymbolLibrary, ImportTakesTheBaseNameAndAFreshUrlEachTime)
{
    auto library = threeSymbolLibrary();
    DxfSymbol* current = library->getCurrentSymbol();
    int announced = 0;
    library->currentSymbolChanged.connect([&](DxfSymbol*) { ++announced; });

    // The two dots show where the title ends: it is the text before the first dot, "Sofa", not
    // "Sofa.big".
    const QString path = copyOut("lines.dxf", QStringLiteral("Sofa.big.dxf"));
    SymbolDefine* first = library->importDxfSymbol(path);
    // Importing the same path again gives a second entry with its own URL instead of returning the
    // first.
    SymbolDefine* second = library->importDxfSymbol(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Three configured entries, two lamps and two imports.
    EXPECT_EQ(library->symbols().size(), 7u);
    EXPECT_EQ(library->symbols().back(), second);

    // The URL consists of the prefix, 36 hexadecimal digits and hyphens in braces, and the base
    // name. The identifier is what keeps two imports of one file apart.
    const QRegularExpression url(QStringLiteral(R"(^embed:\{[0-9a-f-]{36}\}_Sofa\.dxf$)"));
    for (SymbolDefine* entry : {first, second}) {
        EXPECT_EQ(entry->title(), QStringLiteral("Sofa"));
        EXPECT_EQ(entry->file(), path);
        EXPECT_TRUE(entry->isEmbed());
        EXPECT_TRUE(url.match(entry->symbol()->symbolUrl()).hasMatch()) << entry->symbol()->symbolUrl().toStdString();
        EXPECT_EQ(library->getSymbol(entry->symbol()->symbolUrl()), entry->symbol());
    }
    EXPECT_NE(first->symbol()->symbolUrl(), second->symbol()->symbolUrl());
    // An import only adds to the list: the current symbol stays and its signal does not fire.
    EXPECT_EQ(library->getCurrentSymbol(), current);
    EXPECT_EQ(announced, 0);
}

TEST_F(SymbolLibrary, IconScaleFollowsTheLargerSideUpTo2000Units)
{
    ISymbolManager library;
    struct Case {
        const char* fixture;
        float iconScale;
    } cases[] = {{"rect_1000x400.dxf", 0.5f}, {"rect_5000x100.dxf", 1.0f}, {"lines.dxf", 0.0525f}};
    // The scale is the larger side divided by 2000, capped at 1. A side of 1000 gives 0.5, 5000
    // would give 2.5 and is held at 1, and lines.dxf, 105 wide from -5 to 100 and 70 high, gives
    // 0.0525.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        SymbolDefine* entry = library.importDxfSymbol(symbolData(c.fixture));
        ASSERT_NE(entry, nullptr);
        EXPECT_FLOAT_EQ(entry->iconScale(), c.iconScale);
    }
}

TEST_F(SymbolLibrary, DrawingsWithoutContentAreNotImported)
{
    auto library = threeSymbolLibrary();
    const size_t before = library->symbols().size();
    // Whatever keeps a drawing from being imported, the outcome is the same: a null result and an
    // unchanged list, with no half-made entry left behind.
    for (const char* fixture : {"empty.dxf", "not_a_drawing.dxf", "blocks.dxf", "point_like.dxf", "far_off.dxf",
                                "damaged_count.dxf", "no_such_file.dxf"}) {
        SCOPED_TRACE(fixture);
        testing::internal::CaptureStderr();
        EXPECT_EQ(library->importDxfSymbol(symbolData(fixture)), nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(library->symbols().size(), before);
    }
}

TEST_F(SymbolLibrary, EmbeddedSymbolsHaveNoModelOfTheirOwn)
{
    auto library = threeSymbolLibrary();
    XmlDocument parsed;
    ASSERT_TRUE(parseXmlBytes(R"(<embedSymbols><SymbolDefine title="t" isEmbed="1" resPath3d="/facility3d/x.xml"
        unifiedMaterial="m"><DxfSymbol symbolUrl="/innersymbol/b.dxf"/></SymbolDefine>
        <SymbolDefine title="u" resPath3d="/facility3d/y.xml"><DxfSymbol symbolUrl="embed:u"/></SymbolDefine>
        </embedSymbols>)", parsed));
    library->loadEmbedSymbols(parsed.root());
    // The second element has no isEmbed attribute and is still taken in: five entries from the
    // start plus two.
    ASSERT_EQ(library->symbols().size(), 7u);
    // the shipped entry with the same URL still answers; the embedded ones never do
    EXPECT_TRUE(library->getResPath3d(QStringLiteral("/innersymbol/b.dxf")).isEmpty());
    // The element did carry a resPath3d, but the lookup for an embedded entry returns an empty
    // string all the same.
    EXPECT_TRUE(library->getResPath3d(QStringLiteral("embed:u")).isEmpty());
    EXPECT_TRUE(library->getUnifiedMaterial(QStringLiteral("embed:u")).isEmpty());
    // an entry stored with the design is embedded whatever its text says
    EXPECT_TRUE(library->symbols()[6]->isEmbed());
}

TEST_F(SymbolLibrary, EmbeddedSymbolsTravelWithTheDesign)
{
    auto library = threeSymbolLibrary();
    SymbolDefine* sofa = library->importDxfSymbol(copyOut("curves.dxf", QStringLiteral("Sofa.dxf")));
    SymbolDefine* rect = library->importDxfSymbol(symbolData("rect_1000x400.dxf"));
    ASSERT_TRUE(sofa && rect);
    // The URLs hold random identifiers, so they are noted here to compare with what the reopened
    // library finds.
    const QString urls[] = {sofa->symbol()->symbolUrl(), rect->symbol()->symbolUrl()};

    rapidxml::xml_document<> document;
    auto* embedSymbols = document.allocate_node(rapidxml::node_element, "embedSymbols");
    document.append_node(embedSymbols);
    library->saveEmbedSymbols(embedSymbols, document);
    // Going through printed text, rather than handing over the node itself, makes sure that only
    // what was really written reaches the second library.
    const std::string text = printElement(embedSymbols);

    XmlDocument parsed;
    ASSERT_TRUE(parseXmlBytes(QByteArray::fromStdString(text), parsed));
    int defines = 0;
    // Each saved entry must hold its drawing, and that drawing must be the last child. The count
    // of 2 below shows that configured entries and lamps are not saved with the design.
    for (auto* child = parsed.root()->first_node(); child; child = child->next_sibling(), ++defines) {
        EXPECT_STREQ(child->name(), "SymbolDefine");
        ASSERT_NE(child->first_node("DxfSymbol"), nullptr);
        EXPECT_EQ(child->first_node("DxfSymbol")->next_sibling(), nullptr);
    }
    EXPECT_EQ(defines, 2);

    // another run of the program opens the design
    auto reopened = threeSymbolLibrary();
    reopened->loadEmbedSymbols(parsed.root());
    ASSERT_EQ(reopened->symbols().size(), 7u);
    for (int i = 0; i < 2; ++i) {
        const SymbolDefine* original = i == 0 ? sofa : rect;
        // Indexes 0 to 4 are the configured entries and the lamps, so embedded symbols start at 5,
        // in the order they were saved.
        const SymbolDefine* loaded = reopened->symbols()[5 + i];
        EXPECT_TRUE(loaded->isEmbed());
        EXPECT_EQ(loaded->title(), original->title());
        EXPECT_EQ(loaded->file(), original->file());
        EXPECT_FLOAT_EQ(loaded->iconScale(), original->iconScale());
        EXPECT_EQ(loaded->symbol()->symbolUrl(), urls[i]);
        EXPECT_EQ(reopened->getSymbol(urls[i]), loaded->symbol());
        EXPECT_EQ(loaded->symbol()->bounds().max, original->symbol()->bounds().max);
    }
}

TEST_F(SymbolLibrary, ANewDesignDropsEveryEmbeddedSymbol)
{
    auto library = threeSymbolLibrary();
    SymbolDefine* imported = library->importDxfSymbol(symbolData("lines.dxf"));
    library->importDxfSymbol(symbolData("curves.dxf"));
    // Makes an embedded symbol current, so that dropping the embedded entries also has to clear
    // the current symbol.
    library->setCurrentSymbol(imported->symbol());

    std::vector<DxfSymbol*> announced;
    library->currentSymbolChanged.connect([&](DxfSymbol* s) { announced.push_back(s); });
    library->loadEmbedSymbols(nullptr); // no callback set yet: nothing to call
    EXPECT_EQ(titles(*library), (QStringList{"双人床", "沙发", "丢失", "吸顶灯", "射灯"}));
    EXPECT_EQ(library->getCurrentSymbol(), nullptr);
    // Two embedded entries go, but there is a single announcement, for the one that was current.
    EXPECT_EQ(announced, std::vector<DxfSymbol*>{nullptr});

    int calls = 0;
    library->setEmbedSymbolsChanged([&] { ++calls; });
    library->importDxfSymbol(symbolData("lines.dxf"));
    library->loadEmbedSymbols(nullptr);
    // The import does not trigger the callback; only loading the embedded symbols does, and once
    // per load, not once per entry.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(library->symbols().size(), 5u);
    EXPECT_EQ(announced.size(), 1u); // the current symbol was not among them this time
}

TEST_F(SymbolLibrary, ElementsWithoutADrawingAreSkipped)
{
    auto library = threeSymbolLibrary();
    XmlDocument parsed;
    ASSERT_TRUE(parseXmlBytes(R"(<embedSymbols>
        <SymbolDefine title="no drawing" isEmbed="1"/>
        <SymbolDefine title="kept" isEmbed="1"><Other/><DxfSymbol symbolUrl="embed:k"/></SymbolDefine>
        </embedSymbols>)", parsed));
    int calls = 0;
    library->setEmbedSymbolsChanged([&] { ++calls; });
    library->loadEmbedSymbols(parsed.root());
    // Five entries plus "kept"; the element without a drawing leaves no entry.
    ASSERT_EQ(library->symbols().size(), 6u);
    EXPECT_EQ(library->symbols().back()->title(), QStringLiteral("kept"));
    EXPECT_NE(library->getSymbol(QStringLiteral("embed:k")), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(SymbolLibrary, RemovingTheCurrentSymbolAnnouncesNone)
{
    auto library = threeSymbolLibrary();
    SymbolDefine* entry = library->importDxfSymbol(symbolData("lines.dxf"));
    std::vector<DxfSymbol*> announced;
    library->currentSymbolChanged.connect([&](DxfSymbol* s) { announced.push_back(s); });
    library->setCurrentSymbol(entry->symbol());
    library->setCurrentSymbol(entry->symbol()); // announced again, unchanged or not
    DxfSymbol* raw = entry->symbol();
    // The weak reference has to be taken before the removal, because entry must not be used
    // afterwards. From then on raw serves only as a value to compare, not to dereference.
    WeakRef<DxfSymbol> drawing(raw);

    library->removeSymbol(entry);
    // Two announcements from the two calls to setCurrentSymbol, then one with null from the
    // removal.
    EXPECT_EQ(announced, (std::vector<DxfSymbol*>{raw, raw, nullptr}));
    EXPECT_EQ(library->getCurrentSymbol(), nullptr);
    EXPECT_FALSE(drawing); // deleted with its entry
    EXPECT_EQ(library->symbols().size(), 5u);

    // an entry the library does not hold is left alone
    auto* stranger = new SymbolDefine;
    library->removeSymbol(stranger);
    EXPECT_EQ(library->symbols().size(), 5u);
    // The library did not take the stranger over, so the test still owns it and has to destroy it.
    stranger->destroy();

    // removing another entry keeps the order of the rest and the current symbol
    library->setCurrentSymbol(library->symbols()[0]->symbol());
    // Takes out the second entry while the first is current, so neither the current symbol nor its
    // position is affected.
    library->removeSymbol(library->symbols()[1]);
    EXPECT_EQ(titles(*library), (QStringList{"双人床", "丢失", "吸顶灯", "射灯"}));
    EXPECT_EQ(library->getCurrentSymbol(), library->symbols()[0]->symbol());
}

// Every object of a design finds its drawing by URL as it is read, drawn and built: the answer
// follows the list through every way it changes, the first entry of a URL answering.
TEST_F(SymbolLibrary, LookupsFollowTheListThroughEveryChange)
{
    auto library = threeSymbolLibrary();
    const QString shipped = QStringLiteral("/innersymbol/b.dxf");
    const QString twice = QStringLiteral("embed:twice");
    XmlDocument parsed;
    ASSERT_TRUE(parseXmlBytes(R"(<embedSymbols>
        <SymbolDefine title="shadow" isEmbed="1"><DxfSymbol symbolUrl="/innersymbol/b.dxf"/></SymbolDefine>
        <SymbolDefine title="first" isEmbed="1"><DxfSymbol symbolUrl="embed:twice"/></SymbolDefine>
        <SymbolDefine title="second" isEmbed="1"><DxfSymbol symbolUrl="embed:twice"/></SymbolDefine>
        </embedSymbols>)", parsed));
    library->loadEmbedSymbols(parsed.root());
    // Looks a URL up in both directions, from URL to drawing and from drawing to entry, and checks
    // that the two agree. An unknown URL gives a null QString, which equals QString() in the
    // checks below.
    const auto titleOf = [&](const QString& url) {
        const DxfSymbol* drawing = library->getSymbol(url);
        const SymbolDefine* entry = library->findSymbolDefine(drawing);
        EXPECT_EQ(drawing != nullptr, entry != nullptr) << url.toStdString();
        EXPECT_TRUE(!entry || entry->symbol() == drawing);
        return entry ? entry->title() : QString();
    };

    EXPECT_EQ(titleOf(shipped), QStringLiteral("沙发")) << "the shipped entry comes first";
    // The b.dxf entry in the config names no model, so the answer is empty although its URL is
    // known.
    EXPECT_EQ(library->getResPath3d(shipped), QString());
    EXPECT_EQ(titleOf(twice), QStringLiteral("first"));

    SymbolDefine* first = library->findSymbolDefine(library->getSymbol(twice));
    // The entry leaves the list but is not deleted, so first and its drawing can still be used
    // below. The returned position is needed to put it back.
    const int place = library->takeOut(first);
    EXPECT_EQ(titleOf(twice), QStringLiteral("second"));
    EXPECT_EQ(library->findSymbolDefine(first->symbol()), nullptr);
    // The position matters: only in front of "second" does this entry answer for the shared URL
    // again. Appended at the end, it would stay hidden.
    library->putBack(first, place);
    EXPECT_EQ(titleOf(twice), QStringLiteral("first"));

    SymbolDefine* imported = library->importDxfSymbol(symbolData("lines.dxf"));
    // Copied out now, because removeSymbol deletes the entry together with its drawing.
    const QString url = imported->symbol()->symbolUrl();
    EXPECT_EQ(titleOf(url), imported->title());
    EXPECT_EQ(library->embedStrokes(url), imported->symbol()->strokeCount());
    library->removeSymbol(imported);
    EXPECT_EQ(titleOf(url), QString());
    // After the removal the stroke count for this URL drops to 0, so it follows the list just as
    // the lookups do.
    EXPECT_EQ(library->embedStrokes(url), 0u);

    // A design opened next replaces every embedded entry.
    XmlDocument next;
    ASSERT_TRUE(parseXmlBytes(R"(<embedSymbols>
        <SymbolDefine title="next" isEmbed="1"><DxfSymbol symbolUrl="embed:next"/></SymbolDefine>
        </embedSymbols>)", next));
    library->loadEmbedSymbols(next.root());
    EXPECT_EQ(titleOf(twice), QString());
    EXPECT_EQ(titleOf(QStringLiteral("embed:next")), QStringLiteral("next"));
    EXPECT_EQ(titleOf(shipped), QStringLiteral("沙发"));
    library->loadEmbedSymbols(nullptr);
    EXPECT_EQ(titleOf(QStringLiteral("embed:next")), QString());
}

TEST(ShippedSymbolLibrary, EveryShippedSymbolHasADrawing)
{
    initAppDir();
    ISymbolManager library;
    const auto& symbols = library.symbols();
    ASSERT_GT(symbols.size(), 2u);
    EXPECT_EQ(library.getCurrentSymbol(), symbols[0]->symbol());
    // Stops before the last two entries, the lamps, which have no drawing. Writing i + 2 on the
    // left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 2 < symbols.size(); ++i) {
        const SymbolDefine* entry = symbols[i];
        SCOPED_TRACE(entry->file().toStdString());
        EXPECT_FALSE(entry->title().isEmpty());
        EXPECT_TRUE(entry->symbol()->isReadable());
        const Box2d box = entry->symbol()->bounds();
        ASSERT_FALSE(box.isEmpty());
        // furniture between 20 cm and 4 m on its larger side
        const float larger = std::max(box.size().x, box.size().y);
        EXPECT_GT(larger, 200.0f);
        EXPECT_LT(larger, 4000.0f);
    }
}

TEST(SymbolDefineElement, FieldsInOrderThenTheDrawing)
{
    XmlDocument parsed;
    ASSERT_TRUE(parseXmlBytes(R"(<SymbolDefine title="床" file="bed.dxf" iconScale="0.5" isEmbed="true"
        resPath3d="/facility3d/bed/metaScene.xml" heightPosition="0.25" unifiedMaterial="wood"/>)", parsed));
    // The element's name selects the class to create, so the result comes back as the base type
    // and is cast below.
    EntityBase* loaded = EntityBase::createFromXml(parsed.root());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->typeId(), 5);
    auto* entry = dynamic_cast<SymbolDefine*>(loaded);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEmbed());
    // The entry takes over the drawing passed in: destroying the entry at the end also deletes it.
    entry->setSymbol(new DxfSymbol(symbolData("empty.dxf")));
    entry->symbol()->setSymbolUrl(QStringLiteral("embed:b"));

    rapidxml::xml_document<> document;
    // Values are written in normalised form, not as they were read: isEmbed="true" becomes "1",
    // and 0.5 and 0.25 get twelve decimals. The drawing follows as a child element.
    EXPECT_EQ(printElement(entry->saveXml(document)),
              "<SymbolDefine title=\"床\" file=\"bed.dxf\" iconScale=\"0.500000000000\" isEmbed=\"1\" "
              "resPath3d=\"/facility3d/bed/metaScene.xml\" heightPosition=\"0.250000000000\" unifiedMaterial=\"wood\">"
              "<DxfSymbol symbolUrl=\"embed:b\"><lines/><arcs/><circles/><polys/><ellipses/></DxfSymbol></SymbolDefine>");
    WeakRef<DxfSymbol> drawing(entry->symbol());
    entry->destroy();
    EXPECT_FALSE(drawing);
}
