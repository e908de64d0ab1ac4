// The plan view draws a symbol from a picture of its drawing made at the view's scale: the
// drawing is walked once for each size, not at every repaint of every object nor for each
// turn, and the picture, turned as each object is, shows what the drawing drawn stroke by
// stroke shows. The pictures are made off the paint: a paint draws outlines until they come,
// and the objects repaint then; a new scale or a design that goes drops what was asked and
// kept for the one before.
#include "PlanFixture.h"
#include "PlanItems.h"
#include "PlanSamples.h"

#include "document/symbols/DxfSymbol.h"
#include "foundation/XmlFile.h"
#include "plan2d/items/QHomeObjectGraphicsItem.h"
#include "plan2d/items/SymbolPictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <functional>
#include <new>

using namespace PlanSamples;

namespace {

const char* const kUrl = "embed:zigzag.dxf";

// An open zigzag and a crossing line in a box of 1,000 by 600 millimetres.
const char* const kDrawing = R"(<embedSymbols><SymbolDefine title="zigzag" isEmbed="1">
    <DxfSymbol symbolUrl="embed:zigzag.dxf"><lines><DL_LineData x1="0" y1="600" x2="1000" y2="0"/></lines>
    <polys><DL_PolylineData flags="0" number="4"><Vertex x="0" y="0"/><Vertex x="300" y="600"/>
    <Vertex x="600" y="0"/><Vertex x="1000" y="600"/></DL_PolylineData></polys></DxfSymbol>
    </SymbolDefine></embedSymbols>)";

class SymbolPicturesTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        XmlDocument document;
        ASSERT_TRUE(parseXmlBytes(QByteArray(kDrawing), document));
        symbols->loadEmbedSymbols(document.root());
        ASSERT_NE(symbols->getSymbol(QString::fromLatin1(kUrl)), nullptr);
    }

    HomeObject* addZigzag(const Vector2& at, float rotation = 0)
    {
        return addObject(at, QString::fromLatin1(kUrl), rotation);
    }

    SymbolPictures& pictures() const { return scene()->symbolPictures(); }

    // Runs the event loop until `done` holds.
    static void runUntil(const std::function<bool()>& done)
    {
        // Pictures of a few hundred pixels: only a fault takes a minute.
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        ASSERT_TRUE(done());
    }
    void picturesCome() const
    {
        runUntil([this] { return pictures().underWay() == 0; });
    }

    // The item painted alone on black (or `backdrop`) through the view's transform, as the
    // view paints it (with its viewport) or as a picture of the scene does (without).
    QImage paintedAlone(QGraphicsItem* item, bool inView, const QColor& backdrop = Qt::black) const
    {
        QImage image(view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(backdrop);
        QPainter painter(&image);
        painter.setRenderHints(view()->renderHints());
        painter.setTransform(item->deviceTransform(view()->viewportTransform()));
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        item->paint(&painter, &option, inView ? view()->viewport() : nullptr);
        return image;
    }
    // The same in the view once its picture has come.
    QImage paintedFromPicture(QGraphicsItem* item, const QColor& backdrop = Qt::black) const
    {
        paintedAlone(item, true, backdrop);
        picturesCome();
        return paintedAlone(item, true, backdrop);
    }
};

bool bright(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) > 120;
}

// Painted on red: the object's fill or strokes (both grey) cover the pixel more than half.
bool covered(const QImage& image, int x, int y)
{
    if (!image.rect().contains(x, y))
        return false;
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) - qGreen(pixel) < 128;
}

using PixelTest = bool (*)(const QImage&, int, int);

// The pixels of one picture that pass `test` with no such pixel within a pixel in the other.
int unmatched(const QImage& from, const QImage& in, PixelTest test = bright)
{
    int count = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!test(from, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = test(in, x + dx, y + dy);
            count += !near;
        }
    }
    return count;
}

int countOf(const QImage& image, PixelTest test = bright)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image, x, y);
    return count;
}

} // namespace

TEST_F(SymbolPicturesTest, OnePictureServesEveryObjectOfOneSizeWhateverItsTurnUntilTheScaleChanges)
{
    for (int i = 0; i < 40; ++i)
        addZigzag({float(i % 8) * 1.2f, float(i / 8) * 1.2f}, float(i) * 9.25f);
    HomeObject* larger = addZigzag({1.8f, 1.8f});
    larger->setScale2d({1.5f, 1});
    driver->grab();
    picturesCome();
    EXPECT_EQ(pictures().made(), 2u) << "one picture for each size";
    driver->grab();
    driver->grab();
    EXPECT_EQ(pictures().underWay(), 0u);
    EXPECT_EQ(pictures().made(), 2u) << "repaints draw the pictures made";

    view()->zoomIn();
    driver->grab();
    picturesCome();
    EXPECT_EQ(pictures().made(), 4u) << "a new scale, new pictures";
    driver->grab();
    EXPECT_EQ(pictures().underWay(), 0u);
    EXPECT_EQ(pictures().made(), 4u);
}

// However many sizes a design within its limits shows, its pictures are kept: a repaint at an
// unchanged scale makes none again, where the pictures of all its sizes together are many
// times what a repaint drew from before.
TEST_F(SymbolPicturesTest, ARepaintAtAnUnchangedScaleMakesNoPictureAgain)
{
    // 16 MiB a picture, near the largest: more of them than 64 MiB hold.
    const int sizes = 12;
    for (int i = 0; i < sizes; ++i) {
        HomeObject* object = addZigzag({3, 3}, float(i) * 7);
        object->setScale2d({40.0f + float(i), 40});
    }
    driver->grab();
    picturesCome();
    EXPECT_EQ(pictures().made(), std::size_t(sizes));
    ASSERT_GT(pictures().keptNow(), std::size_t(64) << 20);
    driver->grab();
    EXPECT_EQ(pictures().underWay(), 0u);
    EXPECT_EQ(pictures().made(), std::size_t(sizes));
}

TEST_F(SymbolPicturesTest, ThePictureShowsWhatTheDrawingItselfShows)
{
    for (const float rotation : {0.0f, 90.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(rotation);
        HomeObject* object = addZigzag({2, 1.5f}, rotation);
        auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
        ASSERT_NE(item, nullptr);
        const QImage exact = paintedAlone(item, false);
        const QImage fromPicture = paintedFromPicture(item);
        EXPECT_GT(countOf(exact), 150) << "the strokes are drawn";
        EXPECT_EQ(unmatched(exact, fromPicture), 0);
        EXPECT_EQ(unmatched(fromPicture, exact), 0);
        const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
        QDir().mkpath(folder);
        fromPicture.save(folder + QStringLiteral("/plan2d_symbol_picture_%1.png").arg(int(rotation)));
        object->destroy();
    }
    EXPECT_EQ(pictures().made(), 1u) << "every turn drawn from the upright picture";
}

// The object's fill comes with its picture: it hides what lies under the object where the
// drawing itself drawn over the fill would, at any turn, and the picture made for it is the one
// its strokes are drawn from.
TEST_F(SymbolPicturesTest, ThePictureHidesWhatIsUnderTheObjectAsItsFillDoes)
{
    for (const float rotation : {0.0f, 30.0f, -75.0f}) {
        SCOPED_TRACE(rotation);
        HomeObject* object = addZigzag({2, 1.5f}, rotation);
        auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
        ASSERT_NE(item, nullptr);
        const QImage exact = paintedAlone(item, false, Qt::red);
        const QImage fromPicture = paintedFromPicture(item, Qt::red);
        // 1,000 by 600 millimetres at 70 pixels a metre.
        EXPECT_NEAR(countOf(exact, covered), 70 * 42, 300);
        EXPECT_EQ(unmatched(exact, fromPicture, covered), 0);
        EXPECT_EQ(unmatched(fromPicture, exact, covered), 0);
        object->destroy();
    }
    EXPECT_EQ(pictures().made(), 1u);
}

TEST_F(SymbolPicturesTest, ASymbolTinyOnScreenIsItsOutline)
{
    HomeObject* object = addZigzag({2, 1.5f});
    object->setScale2d({0.04f, 0.024f}); // 2.8 by 1.7 pixels at the view's scale
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    const QImage image = paintedAlone(item, true);
    EXPECT_EQ(pictures().underWay(), 0u) << "no picture, no walk of the drawing";
    EXPECT_GT(countOf(image), 0);
}

// A picture of the scene made outside any view (an export) is exact at any size.
TEST_F(SymbolPicturesTest, APictureOfTheSceneDrawsTheDrawingItself)
{
    HomeObject* object = addZigzag({2, 1.5f});
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    paintedAlone(item, false);
    EXPECT_EQ(pictures().underWay(), 0u);
}

// A paint draws the outlines of objects whose pictures are still being made and returns: the
// pictures come through the event loop, and each object then repaints where it stands.
TEST_F(SymbolPicturesTest, APaintNeverWaitsForAPictureTheObjectRepaintsWhenItComes)
{
    // What adding the object leaves the view to paint is painted first, asking for nothing.
    QRegion repainted;
    struct PaintWatch : QObject {
        QRegion* painted;
        explicit PaintWatch(QRegion* region) : painted(region) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } watch(&repainted);
    view()->viewport()->installEventFilter(&watch);
    pictures().suspend();
    HomeObject* object = addZigzag({2, 1.5f}, 30);
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    runUntil([&] { return !repainted.isEmpty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(pictures().underWay(), 0u);
    pictures().resume();
    QImage exact(view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    exact.fill(PlanStyle::backgroundColor());
    {
        QPainter painter(&exact);
        painter.setRenderHints(view()->renderHints());
        painter.setTransform(item->deviceTransform(view()->viewportTransform()));
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    const QRect place = view()->viewportTransform().mapRect(item->sceneBoundingRect()).toAlignedRect();
    const auto inPlace = [&](const QImage& image) { return image.copy(place); };

    const QImage first = driver->grab();
    EXPECT_EQ(pictures().underWay(), 1u) << "the paint asked for the picture and returned";
    EXPECT_EQ(pictures().keptNow(), 0u);
    EXPECT_GT(unmatched(inPlace(exact), inPlace(first)), 50) << "the strokes wait for the picture";
    EXPECT_GT(countOf(inPlace(first)), 100) << "the outline stands for the object";
    QDir().mkpath(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS));
    first.save(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan2d_symbol_picture_to_come.png"));

    // The picture comes without any paint asking for it again, and the object's place alone
    // is painted anew (a grab paints too).
    repainted = QRegion();
    runUntil([&] { return pictures().underWay() == 0 && !repainted.isEmpty(); });
    view()->viewport()->removeEventFilter(&watch);
    EXPECT_EQ(pictures().made(), 1u);
    EXPECT_TRUE(repainted.boundingRect().intersects(place));
    EXPECT_TRUE(place.adjusted(-3, -3, 3, 3).contains(repainted.boundingRect())) << "only the object repaints";

    const QImage second = driver->grab();
    EXPECT_EQ(unmatched(inPlace(exact), inPlace(second)), 0);
    EXPECT_EQ(pictures().made(), 1u);
}

// What is asked for and kept at one scale goes with it: a picture of another scale is never
// shown, and one that comes for it is not kept.
TEST_F(SymbolPicturesTest, ANewScaleDropsThePicturesAndTheWorkOfTheOneBefore)
{
    addZigzag({2, 1.5f}, 30);
    driver->grab();
    picturesCome();
    ASSERT_GT(pictures().keptNow(), 0u);

    view()->zoomIn();
    driver->grab();
    EXPECT_EQ(pictures().keptNow(), 0u) << "the picture of the scale before is not drawn at this one";
    EXPECT_EQ(pictures().underWay(), 1u);
    // Asked at the scale before and still under way as the scale changes again.
    view()->zoomIn();
    driver->grab();
    EXPECT_EQ(pictures().underWay(), 1u) << "only this scale's picture is waited for";
    picturesCome();
    const std::size_t oneScale = pictures().keptNow();

    // The same scale reached afresh keeps the same.
    view()->zoomOut();
    driver->grab();
    view()->zoomIn();
    driver->grab();
    picturesCome();
    EXPECT_EQ(pictures().keptNow(), oneScale);
}

// The pictures serve the design they were made for: a close, New or Open drops them and the
// work under way, and the next design asks for its own.
TEST_F(SymbolPicturesTest, ThePicturesGoWithTheDesign)
{
    addZigzag({2, 1.5f});
    driver->grab();
    picturesCome();
    ASSERT_GT(pictures().keptNow(), 0u);
    addZigzag({4, 1.5f})->setScale2d({1.5f, 1});
    driver->grab();
    ASSERT_EQ(pictures().underWay(), 1u);

    doc()->clear();
    EXPECT_EQ(pictures().keptNow(), 0u);
    EXPECT_EQ(pictures().underWay(), 0u);
    picturesCome();
    QCoreApplication::processEvents();
    EXPECT_EQ(pictures().keptNow(), 0u) << "nothing made for the design gone is kept";

    doc()->createDefaults();
    addZigzag({2, 1.5f});
    driver->grab();
    EXPECT_EQ(pictures().underWay(), 1u);
    picturesCome();
    EXPECT_GT(pictures().keptNow(), 0u);
}

namespace {

// The zigzag's box, crossed by its diagonals instead.
const char* const kCross = R"(<DxfSymbol symbolUrl="embed:cross.dxf"><lines>
    <DL_LineData x1="0" y1="0" x2="1000" y2="600"/><DL_LineData x1="0" y1="600" x2="1000" y2="0"/>
    </lines></DxfSymbol>)";

} // namespace

// Pictures are known by their drawing's address: one freed, and another made where it stood,
// gets a picture of its own, whether the first one's had come or was still being made.
TEST_F(SymbolPicturesTest, ADrawingMadeWhereAFreedOneStoodGetsAPictureOfItsOwn)
{
    XmlDocument zigzagXml;
    XmlDocument crossXml;
    ASSERT_TRUE(parseXmlBytes(QByteArray(kDrawing), zigzagXml));
    ASSERT_TRUE(parseXmlBytes(QByteArray(kCross), crossXml));
    const rapidxml::xml_node<>* zigzag = zigzagXml.root()->first_node("SymbolDefine")->first_node("DxfSymbol");
    const auto painted = [&](DxfSymbol& symbol) {
        QImage image(view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setTransform(view()->transform() * QTransform::fromTranslate(200, 150));
        pictures().paint(&painter, view()->viewport(), symbol, {1, 1}, Qt::transparent, nullptr);
        return image;
    };
    const auto exact = [&](const DxfSymbol& symbol) {
        QImage image(view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setTransform(view()->transform() * QTransform::fromTranslate(200, 150));
        symbol.paintScaled(&painter, {1, 1});
        return image;
    };
    for (const bool came : {true, false}) {
        SCOPED_TRACE(came ? "the first one's picture came" : "the first one's picture was being made");
        alignas(DxfSymbol) unsigned char place[sizeof(DxfSymbol)];
        auto* first = new (place) DxfSymbol(zigzag);
        painted(*first);
        if (came) {
            picturesCome();
            ASSERT_GT(countOf(painted(*first)), 150);
        }
        first->~DxfSymbol();
        auto* second = new (place) DxfSymbol(crossXml.root());
        ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
        painted(*second);
        picturesCome();
        const QImage fromPicture = painted(*second);
        const QImage drawn = exact(*second);
        EXPECT_GT(countOf(drawn), 100);
        EXPECT_EQ(unmatched(drawn, fromPicture), 0);
        EXPECT_EQ(unmatched(fromPicture, drawn), 0);
        second->~DxfSymbol();
    }
}
