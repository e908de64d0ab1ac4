/*
 * These tests check that the items of the plan's scene follow the entities of the document. They
 * typically add an entity through a fixture helper, fetch its item with itemOf, compare the item's
 * geometry, pen or text with expected values, then change the entity and look at the same item
 * again. Entities are measured in metres and items in scene units, 70 to a metre, so a point at
 * (2, 1) is expected at (140, 70). Layout counters run on across tests, so they are compared with
 * a value read beforehand. The floor tests go further and compare painted pixels against a plain
 * Qt polygon item.
 */
#include "PlanFixture.h"
#include "PlanItems.h"
#include "PlanSamples.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/TextBlock.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QCeilingGraphicsItem.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/items/QHomeAreaGraphicsItem.h"
#include "plan2d/items/QHomeObjectGraphicsItem.h"
#include "plan2d/items/QHomeTextGraphicsItem.h"
#include "plan2d/items/QLampGraphicsItems.h"
#include "plan2d/items/QPillarGraphicsItem.h"
#include "plan2d/items/QRuleGraphicsItem.h"
#include "plan2d/items/TextLayout.h"
#include "plan2d/tools/CreateAreaHandler.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace PlanSamples;

using EntityItemsTest = PlanFixture;

// Two corners enclose no surface, so the item has to show a white line; the third corner turns it
// into a filled polygon without a pen.
TEST_F(EntityItemsTest, AreaShowsAnOutlineUntilItHasThreeCorners)
{
    HomeArea* area = addArea({{0, 0}, {2, 0}});
    auto* item = itemOf<QHomeAreaGraphicsItem>(scene(), area);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->polygon()->polygon(), QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(140, 0)}));
    EXPECT_EQ(item->polygon()->pen(), PlanStyle::pen(Qt::white));

    // The corner gets its position before it joins the area, so the polygon the item reads on
    // addPoint already has its final shape.
    auto* corner = new HomeAreaPoint;
    corner->setPositionSilently({2, 1});
    area->addPoint(corner);
    EXPECT_EQ(item->polygon()->polygon().size(), 3);
    EXPECT_EQ(item->polygon()->pen().style(), Qt::NoPen);
    EXPECT_EQ(item->polygon()->brush().style(), Qt::TexturePattern) << "the wood fill picture is shipped";
}

// A room drawn with the area tool has the same wooden floor in the plan as in 3D: the plan
// fills it with the very picture its floor material names, a picture to a metre as the 3D
// floor lays it at its tiling of 1.
TEST_F(EntityItemsTest, ANewRoomsFloorIsTheSameWoodInThePlanAsIn3D)
{
    // The area comes from the tool's own factory and not from the fixture's addArea, so the ground
    // material checked here is the one a drawn room gets.
    HomeArea* area = CreateAreaHandler::createArea();
    for (const Vector2& at : {Vector2(0, 0), Vector2(4, 0), Vector2(4, 3)}) {
        auto* corner = new HomeAreaPoint;
        corner->setPositionSilently(at);
        area->addPoint(corner);
    }
    doc()->addEntity(area);
    const RenderMaterial* floor = area->getGroundMaterial();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->uvScale(), Vector2(1, 1));
    const QString texture = floor->diffuse();
    // The prefix has to be confirmed first, because mid(6) below cuts off exactly the six
    // characters of "inner:".
    ASSERT_TRUE(texture.startsWith(QLatin1String("inner:"))) << texture.toStdString();
    // Where the engine finds the program's own pictures.
    const QImage floor3d(appFilePath("/engine/material/textures/") + texture.mid(6));
    // Two null images compare equal, so a picture that failed to load must stop the test before
    // the comparison below.
    ASSERT_FALSE(floor3d.isNull()) << texture.toStdString();

    auto* item = itemOf<QHomeAreaGraphicsItem>(scene(), area);
    ASSERT_NE(item, nullptr);
    const QBrush fill = item->polygon()->brush();
    // QImage's comparison also looks at the pixel format, so both pictures are brought to the same
    // one first.
    EXPECT_EQ(fill.textureImage().convertToFormat(QImage::Format_RGB32), floor3d.convertToFormat(QImage::Format_RGB32));
    // The brush transform takes picture pixels to scene units. Mapping the picture's far corner
    // checks the scale on both axes whatever its pixel size: a picture 700 pixels wide would need
    // a factor of kSceneScale / 700 across.
    EXPECT_EQ(fill.transform().map(QPointF(floor3d.width(), floor3d.height())),
              QPointF(PlanStyle::kSceneScale, PlanStyle::kSceneScale))
        << "a picture to a metre";
}

TEST_F(EntityItemsTest, ObjectFillsItsSymbolFootprint)
{
    HomeObject* object = addObject({2, 1}, QString::fromLatin1(kBedUrl), 90);
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->symbol(), nullptr);
    // A drawing unit comes to 0.07 scene units, a thousandth of the 70 that a metre takes: a
    // symbol 2000 units long is 140 long in the plan.
    const Vector2 size = item->symbol()->bounds().size() * 0.07f;
    EXPECT_NEAR(item->rect().width(), size.x, 1e-3);
    EXPECT_NEAR(item->rect().height(), size.y, 1e-3);
    // The rectangle lies around the item's origin, so the item's position is the object's centre
    // and its rotation turns the symbol about that centre.
    EXPECT_EQ(item->rect().center(), QPointF(0, 0));
    EXPECT_EQ(item->pos(), QPointF(140, 70));
    EXPECT_DOUBLE_EQ(item->rotation(), 90);
    EXPECT_EQ(item->missingMark(), nullptr);

    // The scale differs from 1 on its first axis alone, so a mix-up of width and height would
    // show. The expected size still comes from the unscaled symbol measured above.
    object->setVector3Field("customModelScale", Ogre::Vector3(2, 1, 1));
    EXPECT_NEAR(item->rect().width(), 2 * size.x, 1e-3);
    EXPECT_NEAR(item->rect().height(), size.y, 1e-3);
}

TEST_F(EntityItemsTest, ObjectWithoutSymbolIsARedBoxWithADiagonal)
{
    HomeObject* object = addObject({0, 0}, QStringLiteral("/innersymbol/missing.dxf"));
    // With no drawing to measure, the box takes its size from the object: 2 by 1 metres is 140 by
    // 70 units, which centred on the origin starts at (-70, -35).
    object->setScale2d({2, 1});
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->rect(), QRectF(-70, -35, 140, 70));
    EXPECT_EQ(item->pen(), PlanStyle::pen(Qt::red));
    ASSERT_NE(item->missingMark(), nullptr);
    EXPECT_EQ(item->missingMark()->pen(), PlanStyle::pen(Qt::red));

    object->setSymbolUrl(QString::fromLatin1(kBedUrl));
    EXPECT_NE(item->symbol(), nullptr) << "a new URL looks the symbol up again";
    EXPECT_EQ(item->pen().style(), Qt::NoPen) << "found, the red box goes";
    EXPECT_EQ(item->missingMark(), nullptr);
}

// A change without a field means any field may have changed, the symbol URL included.
TEST_F(EntityItemsTest, ObjectChangeWithoutAFieldLooksTheSymbolUpAgain)
{
    HomeObject* object = addObject({0, 0}, QStringLiteral("/innersymbol/missing.dxf"));
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    ASSERT_NE(item, nullptr);
    // Writing through the field definition changes the stored URL without a signal. The symbol is
    // therefore still missing at the next check, which shows that the emit after it is what brings
    // the lookup about.
    object->classDefinition()->findField("symbolUrl")->value<QString>(object) = QString::fromLatin1(kBedUrl);
    EXPECT_EQ(item->symbol(), nullptr);
    object->fieldChanged.emit(nullptr, object);
    EXPECT_NE(item->symbol(), nullptr);
}

TEST_F(EntityItemsTest, ObjectStopsDrawingASymbolTheLibraryDropped)
{
    HomeObject* object = addObject({0, 0});
    auto* item = itemOf<QHomeObjectGraphicsItem>(scene(), object);
    // The symbol must be there to begin with, or finding none after the reset would prove nothing.
    ASSERT_NE(item->symbol(), nullptr);
    symbols.reset(); // the library and its drawings go
    // This is asked before the object changes in any way, so the item has to notice by itself that
    // the drawing is gone.
    EXPECT_EQ(item->symbol(), nullptr);
    // The move gives the item a change to react to; the missing mark is looked for after it.
    object->setPosition2d({1, 1});
    EXPECT_NE(item->missingMark(), nullptr);
    driver->grab(); // painting must not touch the freed drawing
}

TEST_F(EntityItemsTest, TextFontAndTurnAboutItsCorner)
{
    HomeText* text = addText({1, 2}, QStringLiteral("卧室"), 1);
    auto* item = itemOf<QHomeTextGraphicsItem>(scene(), text);
    ASSERT_NE(item, nullptr);
    // The font size is a height in metres, so 1 gives 70 pixels and the 0.5 set below gives 35.
    EXPECT_EQ(item->layout().font().pixelSize(), 70);
    EXPECT_EQ(item->layout().text(), QStringLiteral("卧室"));
    // Qt repaints by an item's bounding rectangle. If it lagged behind the layout, a grown text
    // would be cut off or leave remains behind.
    EXPECT_EQ(item->textItem()->boundingRect(), item->layout().drawnRect());

    text->setScalarField("fontSize", 0.5f);
    text->setText(QStringLiteral("书房"));
    EXPECT_EQ(item->layout().font().pixelSize(), 35);
    EXPECT_EQ(item->layout().text(), QStringLiteral("书房"));
    EXPECT_EQ(item->textItem()->boundingRect(), item->layout().drawnRect()) << "the new size is the item's";

    // The height of a single line in the item's own font. The bottom-left corner of the first line
    // is then (0, h) in the item's coordinates, and that is the point the text turns about.
    const QFontMetrics metrics(item->layout().font());
    const qreal h = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AAA")).height();
    text->setRotation(90);
    // The bottom-left corner of the first line's box stays at the text's position.
    const QPointF corner = item->sceneTransform().map(QPointF(0, h));
    EXPECT_NEAR(corner.x(), 70, 1e-6);
    EXPECT_NEAR(corner.y(), 140, 1e-6);
    // The line now runs up the plan.
    const QPointF along = item->sceneTransform().map(QPointF(10, h));
    // Ten units along the line have become ten units of scene y, from 140 to 150, while x stays at
    // 70: a quarter turn.
    EXPECT_NEAR(along.x(), 70, 1e-6);
    EXPECT_NEAR(along.y(), 150, 1e-6);
}

// The text is laid out once per change of its text or font, and drawn from that layout at
// every repaint, in its colour.
TEST_F(EntityItemsTest, TextIsLaidOutOncePerChange)
{
    HomeText* text = addText({1, 1}, QStringLiteral("卧室"), 0.5f);
    ASSERT_NE(itemOf<QHomeTextGraphicsItem>(scene(), text), nullptr);
    // Read once the item exists, so the layout made for the text's first showing is not counted.
    const std::size_t before = TextLayout::made();
    driver->grab();
    driver->grab();
    EXPECT_EQ(TextLayout::made(), before) << "repaints";
    text->setText(QStringLiteral("书房\n厨房"));
    EXPECT_EQ(TextLayout::made(), before + 1) << "a new text";
    text->setScalarField("fontSize", 0.4f);
    EXPECT_EQ(TextLayout::made(), before + 2) << "a new font size";
    // The colour is stored directly and then announced with its field. Naming the field lets the
    // item tell this change from one of text or font; a null field would stand for a change of any
    // field.
    ClassDefinitionBase::Field* colour = text->classDefinition()->findField("color");
    colour->value<QColor>(text) = QColor(255, 0, 0);
    text->fieldChanged.emit(colour, text);
    text->setPosition({2, 2});
    text->setRotation(30);
    driver->grab();
    EXPECT_EQ(TextLayout::made(), before + 2) << "colour, place and turn";
    const QImage picture = driver->grab();
    // Counts clearly red pixels: strong in red and weak in green, which leaves out white and pale
    // edge pixels. The limit below is low because the exact number depends on the font.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) < 60;
    EXPECT_GT(red, 20) << "drawn in its colour";
}

// A text read from a design is not laid out as it is read: its plan item lays it out as the
// plan makes it, after the load, and the text takes its measured size from that layout.
TEST_F(EntityItemsTest, AReadTextIsLaidOutByItsPlanItemAlone)
{
    // The three texts differ in what affects a layout: a plain line, a line break written as a
    // character reference, and a font family of its own.
    const char* const elements[] = {
        "<HomeText text=\"卧室\" fontSize=\"0.5\" position=\"1,1\"/>",
        "<HomeText text=\"two&#10;lines\" fontSize=\"0.3\" position=\"1,3\"/>",
        "<HomeText text=\"书房\" fontFamily=\"Sans\" fontSize=\"1.2\" position=\"4,1\"/>",
    };
    const std::size_t before = textBlock::laidOut();
    std::vector<HomeText*> texts;
    // The two loading signals enclose the reading as a load of a design does. No item may lay out
    // a text in between, which the first count below checks.
    doc()->loading.emit(doc(), true);
    for (const char* element : elements) {
        // rapidxml parses in place: it writes into the buffer, and its nodes point into it. The
        // literal is therefore copied to a string that can be changed and that outlives loadXml.
        std::string xml = element;
        rapidxml::xml_document<> parsed;
        parsed.parse<0>(xml.data());
        auto* text = new HomeText;
        text->loadXml(parsed.first_node());
        doc()->addEntity(text);
        texts.push_back(text);
    }
    EXPECT_EQ(textBlock::laidOut(), before) << "read";
    doc()->loading.emit(doc(), false);
    // The items are made from the next tick on.
    DeferredCallQueue::run();
    // If items were still being made, the count that follows would be taken too early.
    ASSERT_FALSE(scene()->isMakingItems());
    EXPECT_EQ(textBlock::laidOut(), before + texts.size()) << "the plan's items made";
    for (HomeText* text : texts) {
        SCOPED_TRACE(text->text().toStdString());
        const auto* item = itemOf<QHomeTextGraphicsItem>(scene(), text);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->layout().text(), text->text());
        EXPECT_EQ(item->layout().font().pixelSize(), text->fontPixelSize());
        // The expected size is measured afresh in pixels with the text's own font; divided by 70
        // it is in metres, the unit of textSize.
        const QSize measured = QFontMetrics(text->font()).size(Qt::AlignLeft | Qt::AlignTop, text->text());
        EXPECT_NEAR(text->textSize().x, measured.width() / 70.0, 1e-5);
        EXPECT_NEAR(text->textSize().y, measured.height() / 70.0, 1e-5);
    }
    // Checked again after the loop, since reading textSize must give the stored measure and not
    // cause another layout.
    EXPECT_EQ(textBlock::laidOut(), before + texts.size()) << "the texts measured";
}

// A room shape for the floor tests, with corners in metres. The name becomes part of the test's
// name and of the saved pictures' file names, so it must keep to letters, digits and underscores.
struct FloorOutline {
    const char* name;
    std::vector<Vector2> corners;
};

// Builds the long side from 601 points and closes the room with three more, 604 corners in all.
// The phase grows by 0.7 radians a point, so a wave takes about nine points, and the side swings 5
// centimetres, or 3.5 scene units, to either side of y = 0.117.
std::vector<Vector2> wavyRoom()
{
    // A room whose long side waves in 600 corners: more than the painter is left to fill itself.
    std::vector<Vector2> corners;
    for (int i = 0; i <= 600; ++i) {
        const float x = 0.213f + 3.158f * float(i) / 600;
        corners.push_back({x, 0.117f + 0.05f * std::sin(float(i) * 0.7f)});
    }
    // The wave ends at x = 0.213 + 3.158 = 3.371, right above this corner. The last three corners
    // are those of the plain room, which lets one test move the same corner in both shapes.
    corners.push_back({3.371f, 1.902f});
    corners.push_back({2.149f, 2.733f});
    corners.push_back({0.213f, 2.733f});
    return corners;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FloorOutline. Without it a failing test would print the parameter as raw bytes.
void PrintTo(const FloorOutline& outline, std::ostream* out)
{
    *out << outline.name;
}

// Adds GetParam to the fixture, so each outline runs with a scene, view and document of its own.
class FloorLooksTest : public PlanFixture, public testing::WithParamInterface<FloorOutline> {};

INSTANTIATE_TEST_SUITE_P(
    EntityItemsTest, FloorLooksTest,
    testing::Values(FloorOutline{"room",
                                 {{0.213f, 0.117f}, {3.371f, 0.117f}, {3.371f, 1.902f}, {2.149f, 2.733f}, {0.213f, 2.733f}}},
                    FloorOutline{"wavy", wavyRoom()}),
    [](const testing::TestParamInfo<FloorOutline>& info) { return std::string(info.param.name); });

// A floor paints from its outline as the plan can show it, and looks as Qt's own polygon item
// paints the whole outline: the wood laid the same way, at every scale and scroll, after its
// shape changes, whether the painter fills what is left of the outline or the floor lays the
// wood through its coverage of the pixels. Only its edges may move, by the grid's half step.
TEST_P(FloorLooksTest, AFloorLooksAsItsWholeOutlinePainted)
{
    const std::vector<Vector2>& corners = GetParam().corners;
    HomeArea* area = addArea(corners);
    QGraphicsPolygonItem* fill = itemOf<QHomeAreaGraphicsItem>(scene(), area)->polygon();
    // The reference takes the fill's polygon as it is, unmapped, which holds as long as the area's
    // item shares the scene's coordinates. It also takes the area item's z value, so it is stacked
    // at the same height. The scene owns it once it is added.
    auto* whole = new QGraphicsPolygonItem(fill->polygon());
    whole->setBrush(fill->brush());
    whole->setPen(fill->pen());
    whole->setZValue(fill->parentItem()->zValue());
    scene()->addItem(whole);
    driver->view()->centerOn(fill->sceneBoundingRect().center());
    // The view's picture, or (exported) the floor's whole box painted into a picture of more
    // rows than the fill paints in one band; with where the scene lands on it.
    bool exported = false;
    const auto picture = [&](QTransform& fromScene) {
        if (!exported) {
            fromScene = driver->view()->viewportTransform();
            return driver->grab();
        }
        // The margin of 5 units keeps the floor's edges inside the picture. The aspect ratio is
        // ignored, so the axes scale differently: the plain room's box is about 231 by 193 units
        // with its margin, giving about 3.9 pixels a unit across and 7.8 down.
        const QRectF source = fill->sceneBoundingRect().adjusted(-5, -5, 5, 5);
        QImage image(900, 1500, QImage::Format_ARGB32_Premultiplied);
        image.fill(PlanStyle::backgroundColor());
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene()->render(&painter, QRectF(image.rect()), source, Qt::IgnoreAspectRatio);
        // Repeats the mapping that render applies. Qt applies the left factor first, so the box's
        // corner moves to the origin before the scaling.
        fromScene = QTransform::fromTranslate(-source.left(), -source.top())
                    * QTransform::fromScale(image.width() / source.width(), image.height() / source.height());
        return image;
    };
    // The steps build on each other in this order: after zooming by 3.3 and then 0.2 the view
    // stands at 0.66 of its first scale. The export comes last because its flag stays set.
    const auto changes = std::vector<std::pair<const char*, std::function<void()>>>{
        {"as opened", [] {}},
        {"zoomed in", [&] { driver->view()->scale(3.3, 3.3); }},
        {"scrolled", [&] { driver->view()->centerOn(QPointF(2.9, 2.2) * PlanStyle::kSceneScale); }},
        {"a corner moved",
         [&] {
             // The second corner from the end is (2.149, 2.733) in both outlines. It moves
             // silently and notifyChanged then reports the new shape. The reference item knows
             // nothing of the area, so it must be given the new polygon by hand.
             area->getPolygon()[corners.size() - 2]->setPositionSilently({1.763f, 2.351f});
             area->notifyChanged();
             whole->setPolygon(fill->polygon());
         }},
        {"zoomed out", [&] { driver->view()->scale(0.2, 0.2); }},
        {"exported", [&] { exported = true; }},
    };
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        // Just one of the two floors is visible for each picture, and the view does not move
        // between them, so both pictures share one transform.
        whole->hide();
        fill->parentItem()->show();
        QTransform fromScene;
        const QImage shown = picture(fromScene);
        fill->parentItem()->hide();
        whole->show();
        const QImage truth = picture(fromScene);
        fill->parentItem()->show();
        whole->hide();
        const QString name = QString::fromLatin1(change).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString outlineName = QString::fromLatin1(GetParam().name);
        // Saved before the comparison, so that the pictures are there to look at even when an
        // assertion below ends the test.
        shown.save(folder + QStringLiteral("/plan2d_floor_%1_%2.png").arg(outlineName, name));
        truth.save(folder + QStringLiteral("/plan2d_floor_%1_%2_whole.png").arg(outlineName, name));

        // The outline is taken to pixels, so the distances below are in pixels at every zoom.
        const QPolygonF outline = fromScene.map(fill->polygon());
        ASSERT_EQ(shown.size(), truth.size());
        int edge = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = truth.pixel(x, y);
                // The largest difference among the three colour channels, so a shift in a single
                // one is not averaged away.
                const int apart = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                // The wood's pixels, sampled through the two transforms, may round a channel by one.
                if (apart <= 1)
                    continue;
                const QPointF centre(x + 0.5, y + 0.5);
                double nearest = INFINITY;
                // j trails i by one corner and starts at the last, so the side that closes the
                // outline is measured too.
                for (int i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                    const QLineF side(outline[j], outline[i]);
                    const QPointF along = side.p2() - side.p1();
                    // Projects the pixel's centre onto the side and clamps the result to its ends.
                    // For a side from (0, 0) to (10, 0) and a centre at (12, 3), t is 1.2, clamped
                    // to 1, and the distance is that to (10, 0), about 3.6. The side must have a
                    // length, since its square is the divisor.
                    const double t = std::clamp(QPointF::dotProduct(centre - side.p1(), along)
                                                    / QPointF::dotProduct(along, along), 0.0, 1.0);
                    nearest = std::min(nearest, QLineF(centre, side.p1() + t * along).length());
                }
                // This assertion ends the test at the first stray pixel, so the later steps are
                // not run; the limit on edge pixels below only records a failure and goes on.
                ASSERT_LE(nearest, 1.0) << "a pixel off the edge differs at " << x << ", " << y;
                // An edge an eighth of a pixel away covers its pixel by an eighth more or less.
                EXPECT_LE(apart, 48) << "at " << x << ", " << y;
                ++edge;
            }
        }
        // Guards against an empty comparison: with the floor out of the picture both images would
        // match everywhere and the step would pass without testing anything.
        EXPECT_GT(edge, 0) << "its edges are in sight";
    }
}

TEST_F(EntityItemsTest, PillarAndLampsAreCentredOnTheirPositions)
{
    HomePillar* pillar = addPillar({1, 1}, {0.4f, 0.6f});
    auto* pillarItem = itemOf<QPillarGraphicsItem>(scene(), pillar);
    EXPECT_EQ(pillarItem->pos(), QPointF(70, 70));
    // 0.4 by 0.6 metres at 70 units to a metre is 28 by 42.
    EXPECT_NEAR(pillarItem->block()->rect().width(), 28, 1e-4);
    EXPECT_NEAR(pillarItem->block()->rect().height(), 42, 1e-4);

    auto* point = addLamp<HomePointLight>({2, 1});
    auto* pointItem = itemOf<QPointLightGraphicsItem>(scene(), point);
    EXPECT_EQ(pointItem->pos(), QPointF(140, 70));
    // 61.04 units is a disc 0.872 metres across.
    EXPECT_NEAR(pointItem->disc()->rect().width(), 61.04, 1e-4);

    auto* spot = addLamp<HomeLampLight>({3, 1});
    auto* spotItem = itemOf<QLampLightGraphicsItem>(scene(), spot);
    // The expected width is read from the lamp itself, so the test holds for whatever size a new
    // lamp has.
    const Vector2 size = spot->size() * 70;
    EXPECT_NEAR(spotItem->disc()->rect().width(), size.x, 1e-4);
    EXPECT_EQ(spotItem->pos(), QPointF(210, 70));
}

TEST_F(EntityItemsTest, CeilingOutlinesItsTurnedRectangle)
{
    HomeCeiling* ceiling = addCeiling({2, 1}, {2, 1}, 30);
    auto* item = itemOf<QCeilingGraphicsItem>(scene(), ceiling);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->outline(), nullptr);
    EXPECT_EQ(item->pos(), QPointF(140, 70));
    EXPECT_DOUBLE_EQ(item->rotation(), 30);
    // The rectangle itself stays unturned around the origin, 2 by 1 metres as 140 by 70 units; the
    // 30 degrees are carried by the item's rotation alone.
    EXPECT_EQ(item->outline()->rect(), QRectF(-70, -35, 140, 70));

    // Added directly, without the fixture's helper that takes a size. The entity must still get an
    // item, just one without an outline.
    auto* bare = new HomeCeiling; // no shape
    doc()->addEntity(bare);
    auto* bareItem = itemOf<QCeilingGraphicsItem>(scene(), bare);
    ASSERT_NE(bareItem, nullptr);
    EXPECT_EQ(bareItem->outline(), nullptr);
}

TEST_F(EntityItemsTest, RuleDrawsItsLengthOnItsLine)
{
    HomeRule* rule = addRule({0, 0}, {0.3f, 0});
    auto* item = itemOf<QRuleGraphicsItem>(scene(), rule);
    ASSERT_NE(item, nullptr);
    QGraphicsDistanceIndicator* indicator = item->indicator();
    // The label gives the length in millimetres: 0.3 metres reads 300. The line itself is only 21
    // scene units long, which is why the label stands beside it.
    EXPECT_EQ(indicator->text(), QStringLiteral("300"));
    EXPECT_EQ(indicator->extension1(), QLineF(0, -10, 0, 10));
    EXPECT_DOUBLE_EQ(indicator->labelCentre().y(), 35) << "short: the label stands off the line";
    EXPECT_FALSE(indicator->isHighlighted());

    // The flag is a plain member, set before the points are updated and checked after it. The same
    // indicator pointer is used again, so the item has to update its indicator and not replace it.
    rule->highlighted = true;
    rule->setWorldPoints({0, 0}, {2, 0});
    rule->updateWorldPoints();
    EXPECT_EQ(indicator->text(), QStringLiteral("2000"));
    EXPECT_TRUE(indicator->isHighlighted());
}
