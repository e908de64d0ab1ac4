// Design files made to break the reader: each opens to a sound document or is refused with a
// log line, and the reader's memory stays bounded by what the file really holds.
#include "document/DocumentFixture.h"
#include "document/SymbolTestSupport.h"
#include "document/PngBytes.h"
#include "document/ZipTestSupport.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/home/DesignFile.h"
#include "document/storage/EmbedFile.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/TempAppDir.h"
#include "foundation/geometry/DesignRange.h"
#include "support/ChildProcess.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

bool isFinite(const Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

class HostileDesignFileTest : public DocumentFixture {
protected:
    // Loads a reproducer's main.xml as a design.
    bool loadMainXml(const char* name)
    {
        const QByteArray text = hostileFile(name);
        EXPECT_FALSE(text.isEmpty()) << name;
        return loadText(text);
    }
    // Loads a design of that "main.xml" text.
    bool loadText(const QByteArray& text)
    {
        EXPECT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("hostile.homx")));
        return doc()->load(path("hostile.homx"));
    }

    QByteArray savedMainXml()
    {
        EXPECT_TRUE(doc()->save(path("saved.homx")));
        return mainXmlOf(path("saved.homx"));
    }

    template <class T> std::vector<T*> loaded()
    {
        std::vector<T*> found;
        for (HomeEntityBase* entity : doc()->entities())
            if (auto* typed = dynamic_cast<T*>(entity))
                found.push_back(typed);
        return found;
    }

    // Loads the file in a child process after a small design has been loaded there once;
    // reports whether the load was refused and how far the memory rose meanwhile.
    ChildOutcome loadInChild(const QString& file, long extraAddressSpace = 0, int timeoutSeconds = 60)
    {
        EXPECT_TRUE(writeFileBytes(zipOf({{"main.xml", "<HomeDocument><entities/></HomeDocument>"}}),
                                   path("small.homx")));
        return runInChild([&] { doc()->load(path("small.homx")); },
                          [&] { return doc()->load(file) ? 1 : 0; }, extraAddressSpace, timeoutSeconds);
    }
};

// "nan", "inf" and "-inf" are no numbers of a design: each field keeps its default, the plan
// bounds stay finite, and the next save writes no such text back.
TEST_F(HostileDesignFileTest, NonFiniteNumbersKeepTheirDefaults)
{
    ASSERT_TRUE(loadMainXml("load_wall_nan_inf.xml"));
    const std::vector<HomeWall*> walls = loaded<HomeWall>();
    ASSERT_EQ(walls.size(), 2u);
    auto* fresh = new HomeWall;
    EXPECT_EQ(walls[0]->thickness(), fresh->thickness());
    fresh->destroy();
    EXPECT_EQ(walls[0]->getPosition(HomeWall::End), Vector2(4, 0));
    EXPECT_FLOAT_EQ(walls[1]->thickness(), 0.2f);
    for (HomeWall* wall : walls) {
        EXPECT_TRUE(isFinite(wall->getPosition(HomeWall::Start)));
        EXPECT_TRUE(isFinite(wall->getPosition(HomeWall::End)));
    }
    const Box2d bounds = doc()->getBounds2d();
    EXPECT_TRUE(isFinite(bounds.min) && isFinite(bounds.max));
    const QByteArray saved = savedMainXml().toLower();
    EXPECT_FALSE(saved.contains("nan"));
    EXPECT_FALSE(saved.contains("inf"));
}

// A wall at +-1e30 m aborted the 3D view as soon as it was drawn. Coordinates and sizes beyond
// the design range are refused like "nan": each field keeps its value, the rest of the design
// loads, and the next save writes the far-out numbers nowhere.
TEST_F(HostileDesignFileTest, FarOutCoordinatesKeepTheirValues)
{
    ASSERT_TRUE(writeFileBytes(hostileFile("room_with_far_out_wall.homx"), path("far.homx")));
    ASSERT_TRUE(doc()->load(path("far.homx")));
    const std::vector<HomeWall*> walls = loaded<HomeWall>();
    ASSERT_EQ(walls.size(), 5u);
    EXPECT_EQ(walls[0]->position2(), Vector2(6, 0));
    auto* fresh = new HomeWall;
    EXPECT_EQ(walls[4]->position1(), fresh->position1());
    EXPECT_EQ(walls[4]->position2(), fresh->position2());
    fresh->destroy();
    const Box2d bounds = doc()->getBounds2d();
    EXPECT_LE(std::max({-bounds.min.x, -bounds.min.y, bounds.max.x, bounds.max.y}), kMaxDesignMagnitude);
    EXPECT_FALSE(savedMainXml().contains("1000000015047466219876688855040"));

    newDesign();
    const QByteArray text = "<HomeDocument><entities>"
                            "<HomePillar saveId=\"1\" position=\"2,10000.5\" size=\"0.5,1e6\"/>"
                            "<HomeLampLight saveId=\"2\" position=\"1,2,-3e4\" scale=\"1,1,1e9\" range=\"1e20\"/>"
                            "<HomePillar saveId=\"3\" position=\"-10000,10000\" size=\"0.5,0.5\"/>"
                            "</entities></HomeDocument>";
    ASSERT_TRUE(loadText(text));
    const std::vector<HomePillar*> pillars = loaded<HomePillar>();
    const std::vector<HomeLampLight*> lamps = loaded<HomeLampLight>();
    ASSERT_EQ(pillars.size(), 2u);
    ASSERT_EQ(lamps.size(), 1u);
    auto* freshPillar = new HomePillar;
    auto* freshLamp = new HomeLampLight;
    EXPECT_EQ(pillars[0]->position(), freshPillar->position());
    EXPECT_EQ(pillars[0]->size(), freshPillar->size());
    EXPECT_EQ(lamps[0]->position3d(), freshLamp->position3d());
    EXPECT_EQ(lamps[0]->scale3d(), freshLamp->scale3d());
    EXPECT_EQ(lamps[0]->range(), freshLamp->range());
    freshPillar->destroy();
    freshLamp->destroy();
    // The range's own ends are sound.
    EXPECT_EQ(pillars[1]->position(), Vector2(-10000, 10000));
}

// A joint whose component is no end and no body is dropped on load; the joint queries, which
// step and index by components, then never see it.
TEST_F(HostileDesignFileTest, JointsWithAComponentOutOfRangeAreDropped)
{
    ASSERT_TRUE(loadMainXml("load_walllink_component_intmin.xml"));
    const std::vector<HomeWall*> walls = loaded<HomeWall>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_TRUE(walls[1]->links().empty());
    for (HomeWall* wall : walls) {
        for (const WallLink* link : wall->links()) {
            EXPECT_GE(link->selfComponent(), HomeWall::Start);
            EXPECT_LE(link->targetComponent(), HomeWall::Body);
        }
        float low = 0, high = 0;
        bool hasLow = false, hasHigh = false;
        wall->getDragRangeX(low, high, hasLow, hasHigh);
        wall->getDragRangeY(low, high, hasLow, hasHigh);
    }
}

// Kinds and faces that select a drawing or a side keep their defaults when a file gives a
// value the code does not know.
TEST_F(HostileDesignFileTest, SelectorsOutOfRangeKeepTheirDefaults)
{
    const QByteArray text =
        "<HomeDocument><entities>"
        "<HomeWall saveId=\"1\" thickness=\"0.2\" position1=\"0,0\" position2=\"4,0\" direction=\"-2147483648\">"
        "<attachments><HomeDoor saveId=\"2\" position=\"1\" width=\"0.8\" doorType=\"7\" openType=\"-1\"/>"
        "</attachments></HomeWall>"
        "</entities></HomeDocument>";
    ASSERT_TRUE(loadText(text));
    const std::vector<HomeWall*> walls = loaded<HomeWall>();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->getDirection(), HomeWall::Free);
    ASSERT_EQ(walls[0]->attachments().size(), 1u);
    const QByteArray saved = savedMainXml();
    EXPECT_TRUE(saved.contains("doorType=\"0\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("openType=\"0\""));
}

// A font size that is no number keeps its default; one beyond the int range in plan pixels
// is taken at the range's end instead of an undefined conversion.
TEST_F(HostileDesignFileTest, TextFontSizesStayUsable)
{
    ASSERT_TRUE(loadMainXml("load_text_fontsize_nan.xml"));
    ASSERT_EQ(loaded<HomeText>().size(), 1u);
    EXPECT_EQ(loaded<HomeText>()[0]->fontSize(), 1.0f);
    EXPECT_EQ(loaded<HomeText>()[0]->fontPixelSize(), 70);

    newDesign();
    ASSERT_TRUE(loadMainXml("load_text_fontsize_huge.xml"));
    ASSERT_EQ(loaded<HomeText>().size(), 1u);
    EXPECT_EQ(loaded<HomeText>()[0]->fontPixelSize(), INT_MAX);
    EXPECT_TRUE(isFinite(loaded<HomeText>()[0]->textSize()));
}

// An arc of an embedded symbol running to 1e30 degrees draws as the arc it describes.
TEST_F(HostileDesignFileTest, SymbolArcAnglesBeyondTheIntRangeDraw)
{
    ASSERT_TRUE(loadMainXml("load_symbol_arc_angle_huge.xml"));
    const DxfSymbol* symbol = symbols->getSymbol(QStringLiteral("embed:s.dxf"));
    ASSERT_NE(symbol, nullptr);
    QImage icon = blankCanvas(64);
    QPainter painter(&icon);
    DxfSymbol::paintIcon(&painter, symbol->geometry(), 64, 4, 1);
    painter.end();
    EXPECT_GT(litCount(icon), 0);
}

// An embedded entry is only taken under a name that is the digest of its bytes; otherwise a
// texture the user imports later would be given the design's bytes instead of its own.
TEST_F(HostileDesignFileTest, EmbeddedFilesMustHaveTheDigestTheirNameSays)
{
    const QByteArray file = hostileFile("embed_digest_mismatch.homx");
    ASSERT_TRUE(writeFileBytes(file, path("digest.homx")));
    EXPECT_TRUE(doc()->load(path("digest.homx")));
    EXPECT_EQ(EmbedFileManager::instance().findFile(QStringLiteral("8cf125b0e31559ba75a9d9b4f818a554.png")),
              nullptr);
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
}

// Two contents of one MD5 digest (a published collision): the second is refused instead of
// silently taking the first one's place.
TEST_F(HostileDesignFileTest, ReusedEmbeddedNamesCompareTheBytes)
{
    const QByteArray first = QByteArray::fromHex(
        "d131dd02c5e6eec4693d9a0698aff95c2fcab58712467eab4004583eb8fb7f89"
        "55ad340609f4b30283e488832571415a085125e8f7cdc99fd91dbdf280373c5b"
        "d8823e3156348f5bae6dacd436c919c6dd53e2b487da03fd02396306d248cda0"
        "e99f33420f577ee8ce54b67080a80d1ec69821bcb6a8839396f9652b6ff72a70");
    const QByteArray second = QByteArray::fromHex(
        "d131dd02c5e6eec4693d9a0698aff95c2fcab50712467eab4004583eb8fb7f89"
        "55ad340609f4b30283e4888325f1415a085125e8f7cdc99fd91dbd7280373c5b"
        "d8823e3156348f5bae6dacd436c919c6dd53e23487da03fd02396306d248cda0"
        "e99f33420f577ee8ce54b67080280d1ec69821bcb6a8839396f965ab6ff72a70");
    ASSERT_NE(first, second);
    ASSERT_EQ(embedFileName(first, "bin"), embedFileName(second, "bin"));

    EmbedFileManager& manager = EmbedFileManager::instance();
    const QString name = manager.addFile(first, QStringLiteral("bin"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(manager.addFile(second, QStringLiteral("bin")).isEmpty());
    EXPECT_EQ(manager.addFile(first, QStringLiteral("bin")), name);
    EXPECT_EQ(manager.findFile(name)->data, first);
}

// "main.xml" of a pillar whose material names the embedded picture.
QByteArray pillarShowing(const QString& picture)
{
    return "<HomeDocument><entities><HomePillar saveId=\"1\" position=\"1,1\"><materials><RenderMaterial diffuse=\"embed:"
           + picture.toUtf8() + "\"/></materials></HomePillar></entities></HomeDocument>";
}

// An entry named twice is one name with two contents: a large picture behind a small one of
// the same name would be weighed from one and shown from the other. Such a file is damaged,
// also when the second name differs from the first only in what reading it drops, and the open
// design stays as it was.
TEST_F(HostileDesignFileTest, AnEmbeddedFileNamedTwiceIsDamagedAndTheOpenDesignStays)
{
    const QByteArray large = pngOfSize(2048, 2048);
    const QByteArray small = pngOfSize(1, 1);
    const QString name = embedFileName(large, "png");
    const QByteArray entry = "embed/" + name.toUtf8();
    const struct {
        const char* why;
        QByteArray second;
    } cases[] = {
        {"the same name", entry},
        {"the same name up to a NUL", entry + QByteArray("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Written under a stand-in name of the same length, which is then changed in both of
        // its headers.
        const QByteArray standIn(c.second.size(), 'x');
        QByteArray file = zipOf({{"main.xml", pillarShowing(name)},
                                 {QString::fromLatin1(entry), large},
                                 {QString::fromLatin1(standIn), small}});
        ASSERT_EQ(file.count(standIn), 2);
        file.replace(standIn, c.second);
        ASSERT_TRUE(writeFileBytes(file, path("twice.homx")));

        newDesign();
        auto* open = new HomePillar;
        doc()->addEntity(open);
        EXPECT_EQ(DesignFile(path("twice.homx")).refusal(), DesignFile::Refusal::Unreadable);
        EXPECT_FALSE(doc()->load(path("twice.homx")));
        EXPECT_EQ(doc()->entities(), std::vector<HomeEntityBase*>{open});
        EXPECT_TRUE(EmbedFileManager::instance().files().empty());
    }
}

// What the check of a file weighs of its embedded files is what the open takes: a picture the
// open skips (its bytes are not of the digest its name says, or its name is of another form)
// weighs nothing, and the file a save writes of the design opened weighs what the file did.
TEST_F(HostileDesignFileTest, TheCheckWeighsTheEmbeddedFilesTheOpenTakes)
{
    const QByteArray picture = pngOfSize(1024, 1024);
    const QString name = embedFileName(picture, "png");
    const struct {
        const char* why;
        QString named;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"its bytes", name, picture, true},
        {"bytes of another digest", name, pngOfSize(1023, 1023), false},
        {"a name of capital digits", name.toUpper().replace("PNG", "png"), picture, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", pillarShowing(c.named)}, {"embed/" + c.named, c.bytes}}),
                                   path("picture.homx")));
        const DesignFile read(path("picture.homx"));
        ASSERT_TRUE(read.isReadable());
        EXPECT_EQ(read.countedHeldUnits() > 0, c.taken);

        newDesign();
        ASSERT_TRUE(doc()->load(path("picture.homx")));
        EXPECT_EQ(EmbedFileManager::instance().files().size(), c.taken ? 1u : 0u);
        ASSERT_TRUE(doc()->save(path("saved.homx")));
        EXPECT_EQ(DesignFile(path("saved.homx")).countedHeldUnits(), read.countedHeldUnits());
    }
}

// Two million empty elements in 7.9 KB: refused before anything is parsed.
TEST_F(HostileDesignFileTest, AFlatMillionElementDesignIsRefusedWithinBoundedMemory)
{
    ASSERT_TRUE(writeFileBytes(hostileFile("load_flat_2M_elements.homx"), path("flat.homx")));
    EXPECT_FALSE(doc()->load(path("flat.homx")));
    EXPECT_TRUE(doc()->entities().empty());

    // Also a million and one elements that deflate only as much as real designs do, so that
    // the archive's ratio limit lets them through to the XML reader.
    QByteArray text = "<HomeDocument><entities>";
    const QByteArray filler = randomBytes(1000001, 5).toHex();
    for (int i = 0; i < 1000001; ++i)
        text += "<a/>" + QByteArray::fromRawData(filler.constData() + 2 * i, 2);
    text += "</entities></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("million.homx")));
    EXPECT_FALSE(doc()->load(path("million.homx")));

    // Parsing the million elements took over 100 MB; their text alone is 4 MB, inflated into a
    // growing buffer (whose freed steps the address sanitizer holds on to).
    for (const char* name : {"flat.homx", "million.homx"}) {
        const ChildOutcome child = loadInChild(path(name));
        ASSERT_TRUE(child.finished) << name;
        EXPECT_EQ(child.result, 0) << name;
        EXPECT_LT(child.peakGrowthKb, 32 * 1024) << name;
        std::printf("peak memory growth loading %s: %ld KiB\n", name, child.peakGrowthKb);
    }
}

// Opening a named pipe would wait for a writer for ever.
TEST_F(HostileDesignFileTest, APipeAsTheDesignPathIsRefused)
{
    const QString pipePath = path("pipe.homx");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    const ChildOutcome child = loadInChild(pipePath, 0, 10);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
}

// A million unknown elements in the layers were logged a line each, each line opening the log
// file: 46 s and 39 MB of log per open. Beside its entities a design holds only as much as
// its layers, environment and embedded drawings need, and what a load skips goes to the log
// as a few lines of each kind and how many.
TEST_F(HostileDesignFileTest, SkippedElementsLeaveAFewLinesOfLog)
{
    TempAppDir app;
    ASSERT_TRUE(writeFileBytes(hostileFile("outline_1e6_elements.homx"), path("outline.homx")));
    const ChildOutcome refused = loadInChild(path("outline.homx"));
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.result, 0);
    EXPECT_LT(refused.peakGrowthKb, 100 * 1000);
    std::printf("peak memory growth loading outline.homx: %ld KiB\n", refused.peakGrowthKb);

    const QByteArray layers = "<HomeDocument><entities/><layers>" + QByteArray("<l/>").repeated(150000)
        + "</layers></HomeDocument>";
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", layers}}), path("layers.homx")));
    ASSERT_TRUE(writeFileBytes({}, app.path("/appState/log.txt")));
    EXPECT_TRUE(doc()->load(path("layers.homx")));
    const QByteArray log = readFileBytes(app.path("/appState/log.txt"));
    EXPECT_LT(log.size(), 1024);
    EXPECT_EQ(log.count("design file: <l> under layers skipped"), int(LogSummary::kExamples));
    EXPECT_TRUE(log.contains("design load: 150000 lines of the kind \"design file: <%s> under layers skipped\""))
        << log.constData();
}

// A design's entities are its top-level entities and the doors and windows of its walls,
// each a plan item and a 3D object, weighed by what each kind costs shown in 3D: beyond the
// bound the file is refused while it is read, before anything is made.
TEST_F(HostileDesignFileTest, DesignsBeyondTheEntityBoundAreRefused)
{
    const auto pillars = [](std::size_t count) {
        QByteArray text;
        for (std::size_t i = 0; i < count; ++i)
            text += "<HomePillar saveId=\"" + QByteArray::number(qulonglong(i + 1)) + "\" position=\"1,1\"/>";
        return text;
    };
    // The heaviest kind: walls each holding a window.
    const auto windows = [](std::size_t count) {
        return QByteArray("<HomeWall position2=\"4,0\"><attachments><HomeWindow/></attachments></HomeWall>")
            .repeated(int(count));
    };
    const std::size_t windowed = DesignFile::entityUnits("HomeWall") + DesignFile::entityUnits("HomeWindow");
    const std::size_t windowedAtBound = DesignFile::kMaxDesignUnits / windowed;
    const std::size_t rest = DesignFile::kMaxDesignUnits - windowedAtBound * windowed;
    const struct {
        const char* name;
        QByteArray entities;
        bool readable;
    } cases[] = {
        {"pillars at the bound", pillars(DesignFile::kMaxDesignUnits), true},
        {"one pillar more", pillars(DesignFile::kMaxDesignUnits + 1), false},
        {"walls with windows at the bound", windows(windowedAtBound) + pillars(rest), true},
        {"one pillar more", windows(windowedAtBound) + pillars(rest + 1), false},
        {"one wall with a window more", windows(windowedAtBound + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = "<HomeDocument><entities>" + c.entities + "</entities></HomeDocument>";
        ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("many.homx")));
        const DesignFile file(path("many.homx"));
        EXPECT_EQ(file.isReadable(), c.readable);
        EXPECT_EQ(file.refusal(), c.readable ? DesignFile::Refusal::None : DesignFile::Refusal::TooManyEntities);
    }
}

// Designs past the element limits of "main.xml", or its size, were refused as damaged files,
// with "not well-formed" in the log, though they are sound designs too large to open: the
// refusal says so. A text nested past the depth limit is no design of ours.
struct TextLimitRow {
    const char* name;
    std::function<QByteArray()> text;
    DesignFile::Refusal refusal;
};

QByteArray designOf(const QByteArray& entities, const QByteArray& layers)
{
    return "<HomeDocument><entities>" + entities + "</entities><layers>" + layers + "</layers></HomeDocument>";
}

// The root, the entities and the layers are three elements of the text and of its outline
// (what it holds beside its entities).
const QByteArray kTenAttributes = "<l a='1' b='1' c='1' d='1' e='1' f='1' g='1' h='1' i='1' j='1'/>";

QByteArray pillarHolding(int elements)
{
    return "<HomePillar saveId=\"1\">" + QByteArray("<p/>").repeated(elements) + "</HomePillar>";
}

// Letters that deflate no further than the archive lets a sound entry.
QByteArray letters(int count)
{
    QByteArray text = randomBytes(count, 7);
    for (char& c : text)
        c = char('a' + (static_cast<unsigned char>(c) & 15));
    return text;
}

const TextLimitRow kTextLimitRows[] = {
    {"LayersAtTheOutlinesElements", [] { return designOf({}, QByteArray("<l/>").repeated(199997)); },
     DesignFile::Refusal::None},
    {"OneLayerMore", [] { return designOf({}, QByteArray("<l/>").repeated(199998)); },
     DesignFile::Refusal::TextTooLarge},
    {"LayersAtTheOutlinesAttributes", [] { return designOf({}, kTenAttributes.repeated(100000)); },
     DesignFile::Refusal::None},
    {"OneAttributeMore", [] { return designOf({}, kTenAttributes.repeated(100000) + "<l a='1'/>"); },
     DesignFile::Refusal::TextTooLarge},
    {"AnEntityAtTheTextsElements", [] { return designOf(pillarHolding(999996), {}); }, DesignFile::Refusal::None},
    {"OneElementMore", [] { return designOf(pillarHolding(999997), {}); }, DesignFile::Refusal::TextTooLarge},
    {"LayersNestedPastTheDepth",
     [] { return designOf({}, QByteArray("<l>").repeated(1000) + QByteArray("</l>").repeated(1000)); },
     DesignFile::Refusal::Unreadable},
    {"ATextOfItsMostBytes",
     [] { return designOf({}, "<l n='" + letters(int(DesignFile::kMaxMainXmlBytes) - 76) + "'/>"); },
     DesignFile::Refusal::None},
    {"ATextOneByteLonger",
     [] { return designOf({}, "<l n='" + letters(int(DesignFile::kMaxMainXmlBytes) - 75) + "'/>"); },
     DesignFile::Refusal::TextTooLarge},
};

void PrintTo(const TextLimitRow& row, std::ostream* out)
{
    *out << row.name;
}

class DesignPastTheTextsLimits : public HostileDesignFileTest, public testing::WithParamInterface<TextLimitRow> {};

TEST_P(DesignPastTheTextsLimits, IsTooLargeNotDamaged)
{
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", GetParam().text()}}), path("large.homx")));
    EXPECT_EQ(DesignFile(path("large.homx")).refusal(), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(HostileDesignFileTest, DesignPastTheTextsLimits, testing::ValuesIn(kTextLimitRows),
                         [](const testing::TestParamInfo<TextLimitRow>& info) { return std::string(info.param.name); });

// Two embedded files of 500 MiB in a 1.1 MB design were unpacked (22 s, 1.05 GB). What a design
// embeds in all is bounded, checked on the sizes the archive declares before anything is
// unpacked.
TEST_F(HostileDesignFileTest, EmbeddedFilesBeyondTheBoundAreRefusedBeforeUnpacking)
{
    // Zeros after random bytes, which keep the ratio to the packed size below the archive's.
    const int half = int(EmbedFileManager::kMaxTotalBytes / 2) + 1024 * 1024;
    ZipArchive archive;
    archive.addEntry("main.xml", "<HomeDocument><entities/></HomeDocument>");
    QByteArray data(half, '\0');
    for (unsigned seed : {1u, 2u}) {
        const QByteArray noise = randomBytes(half / 800, seed);
        data.replace(0, noise.size(), noise);
        archive.addEntry("embed/" + embedFileName(data, "png"), data);
    }
    ASSERT_TRUE(archive.save(path("embedded.homx")));

    EXPECT_EQ(DesignFile(path("embedded.homx")).refusal(), DesignFile::Refusal::EmbeddedTooLarge);
    const ChildOutcome child = loadInChild(path("embedded.homx"));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
}

} // namespace
