// The plan view draws a symbol from a picture of its drawing made at the view's scale: the
// drawing is walked once for each size, not at every repaint of every object nor for each
// turn, and the picture, turned as each object is, shows what the drawing drawn stroke by
// stroke shows.
#include "PlanFixture.h"
#include "PlanItems.h"
#include "PlanSamples.h"

#include "document/symbols/DxfSymbol.h"
#include "foundation/XmlFile.h"
#include "plan2d/items/QHomeObjectGraphicsItem.h"
#include "plan2d/items/SymbolPictures.h"

#include <QDir>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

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
    const std::size_t before = SymbolPictures::made();
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + 2) << "one picture for each size";
    driver->grab();
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + 2) << "repaints draw the pictures made";

    view()->zoomIn();
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + 4) << "a new scale, new pictures";
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + 4);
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
    const std::size_t before = SymbolPictures::made();
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + sizes);
    ASSERT_GT(SymbolPictures::keptNow(), std::size_t(64) << 20);
    driver->grab();
    EXPECT_EQ(SymbolPictures::made(), before + sizes);
}

TEST_F(SymbolPicturesTest, ThePictureShowsWhatTheDrawingItselfShows)
{
    const std::size_t before = SymbolPictures::made();
    for (const float rotation : {0.0f, 90.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(rotation);
        HomeObject* object = addZigzag({2, 1.5f}, rotation);
        auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
        ASSERT_NE(item, nullptr);
        const QImage exact = paintedAlone(item, false);
        const QImage fromPicture = paintedAlone(item, true);
        EXPECT_GT(countOf(exact), 150) << "the strokes are drawn";
        EXPECT_EQ(unmatched(exact, fromPicture), 0);
        EXPECT_EQ(unmatched(fromPicture, exact), 0);
        const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
        QDir().mkpath(folder);
        fromPicture.save(folder + QStringLiteral("/plan2d_symbol_picture_%1.png").arg(int(rotation)));
        object->destroy();
    }
    EXPECT_EQ(SymbolPictures::made(), before + 1) << "every turn drawn from the upright picture";
}

// The object's fill comes with its picture: it hides what lies under the object where the
// drawing itself drawn over the fill would, at any turn, and the picture made for it is the one
// its strokes are drawn from.
TEST_F(SymbolPicturesTest, ThePictureHidesWhatIsUnderTheObjectAsItsFillDoes)
{
    const std::size_t before = SymbolPictures::made();
    for (const float rotation : {0.0f, 30.0f, -75.0f}) {
        SCOPED_TRACE(rotation);
        HomeObject* object = addZigzag({2, 1.5f}, rotation);
        auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
        ASSERT_NE(item, nullptr);
        const QImage exact = paintedAlone(item, false, Qt::red);
        const QImage fromPicture = paintedAlone(item, true, Qt::red);
        // 1,000 by 600 millimetres at 70 pixels a metre.
        EXPECT_NEAR(countOf(exact, covered), 70 * 42, 300);
        EXPECT_EQ(unmatched(exact, fromPicture, covered), 0);
        EXPECT_EQ(unmatched(fromPicture, exact, covered), 0);
        object->destroy();
    }
    EXPECT_EQ(SymbolPictures::made(), before + 1);
}

TEST_F(SymbolPicturesTest, ASymbolTinyOnScreenIsItsOutline)
{
    HomeObject* object = addZigzag({2, 1.5f});
    object->setScale2d({0.04f, 0.024f}); // 2.8 by 1.7 pixels at the view's scale
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    const std::size_t before = SymbolPictures::made();
    const QImage image = paintedAlone(item, true);
    EXPECT_EQ(SymbolPictures::made(), before) << "no picture, no walk of the drawing";
    EXPECT_GT(countOf(image), 0);
}

// A picture of the scene made outside any view (an export) is exact at any size.
TEST_F(SymbolPicturesTest, APictureOfTheSceneDrawsTheDrawingItself)
{
    HomeObject* object = addZigzag({2, 1.5f});
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    const std::size_t before = SymbolPictures::made();
    paintedAlone(item, false);
    EXPECT_EQ(SymbolPictures::made(), before);
}
