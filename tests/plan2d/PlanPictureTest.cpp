#include "PlanFixture.h"
#include "PlanSamples.h"

#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/items/QWallAttachmentItem.h"
#include "plan2d/items/QWallGraphicsItem.h"

#include <QAbstractGraphicsShapeItem>
#include <QDir>
#include <QGraphicsLineItem>

#include <cmath>
#include <vector>

using namespace PlanSamples;

class PlanPictureTest : public PlanFixture {
protected:
    QColor colorAt(const QImage& image, const Vector2& plan) const
    {
        return image.pixelColor(driver->pixelContaining(plan.toScenePoint()));
    }
};

TEST_F(PlanPictureTest, EveryPenMadeFromAColourIsCosmetic)
{
    const SmallPlan plan = addSmallPlan();
    plan.door->setDoorType(HomeDoor::DoubleHinged);
    addArea({{6, 0}, {7, 0}}); // an area being drawn has a pen
    addObject({8, 1}, QStringLiteral("/innersymbol/missing.dxf")); // red marks
    addLamp<HomeLampLight>({1, 1});
    addLamp<HomePointLight>({2, 1});
    addCeiling({8, 3}, {1, 1});
    auto* indicator = new QGraphicsDistanceIndicator(nullptr, scene());
    indicator->setPoints({0, -1}, {5, -1});
    view()->setTipText(QStringLiteral("tip"));

    int pens = 0;
    for (QGraphicsItem* item : scene()->items()) {
        std::vector<QPen> itemPens;
        if (auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item))
            itemPens = {shape->pen()};
        else if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
            itemPens = {line->pen()};
        else if (auto* dimension = dynamic_cast<QGraphicsDistanceIndicator*>(item))
            itemPens = {QGraphicsDistanceIndicator::linePen(), dimension->labelPen()};
        for (const QPen& pen : itemPens) {
            if (pen.style() == Qt::NoPen)
                continue;
            ++pens;
            EXPECT_EQ(pen.widthF(), 0.0) << typeid(*item).name() << " " << pen.color().name().toStdString();
            EXPECT_EQ(pen.style(), Qt::SolidLine);
        }
    }
    EXPECT_GT(pens, 122) << "the grid and the items were seen";
    // Walls paint their own outline, doors and windows their own parts.
    for (const QPen& pen : {QWallGraphicsItem::facePen(), QWallGraphicsItem::bodyPen(), QWallAttachmentItem::partPen()}) {
        EXPECT_EQ(pen.widthF(), 0.0);
        EXPECT_EQ(pen.style(), Qt::SolidLine);
    }
}

TEST_F(PlanPictureTest, SmallPlanRendersInThePlanColours)
{
    const SmallPlan plan = addSmallPlan();
    // As the plan shows once the bed's symbol picture came.
    driver->grab();
    scene()->symbolPictures().finish();
    const QImage image = driver->grab();
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/plan2d_small_plan.png")));

    const QColor background(40, 40, 43);
    const QColor grid(70, 70, 70);
    const QColor axis(200, 200, 200);
    const QColor line(241, 241, 241);
    EXPECT_EQ(colorAt(image, {6.6f, 4.6f}), background);
    EXPECT_EQ(colorAt(image, {6 + 0.5f / 70, 4.6f}), grid);
    EXPECT_EQ(colorAt(image, {6.6f, 4 + 0.5f / 70}), grid);
    EXPECT_EQ(colorAt(image, {-0.85f, 0.5f / 70}), axis);
    EXPECT_EQ(colorAt(image, {5, 2}), line) << "the load-bearing wall's body";
    EXPECT_EQ(colorAt(image, {4.7f, 3.7f}), line) << "the pillar";
    EXPECT_EQ(colorAt(image, {1.45f, 0}), background) << "the door blanks its wall";

    // A line of the line colour passes within two pixels of the point.
    const auto lineNear = [&](const Vector2& plan) {
        int brightest = 0;
        const QPoint at = driver->pixelContaining(plan.toScenePoint());
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy)
                brightest = std::max(brightest, image.pixelColor(at + QPoint(dx, dy)).red());
        }
        return brightest > 180;
    };
    // A face line of a plain wall shows in the line colour where it crosses a pixel row.
    EXPECT_TRUE(lineNear({2.5f, -0.12f})) << "a face line";
    // The door swings out of the room about its hinge at its far end, and the window's sashes
    // stand a pane's depth (5 cm) to either side of the wall's centre line, the one at 2.5 m on
    // the room's side.
    const float swing = 0.9f / std::sqrt(2.0f);
    EXPECT_TRUE(lineNear({1.9f - swing, -swing})) << "the door's swing";
    EXPECT_TRUE(lineNear({2.5f, 3.95f})) << "a window sash";

    // The floor is the wood fill, the bed drawn over its background fill.
    const QColor floor = colorAt(image, {1.5f, 1.5f});
    EXPECT_GT(floor.red(), floor.blue() + 40) << floor.name().toStdString();
    bool bedLines = false;
    const QPoint bed = driver->pixelContaining(Vector2(3, 2).toScenePoint());
    for (int dx = -40; dx <= 40 && !bedLines; ++dx) {
        for (int dy = -40; dy <= 40 && !bedLines; ++dy)
            bedLines = image.pixelColor(bed + QPoint(dx, dy)).red() > 200;
    }
    EXPECT_TRUE(bedLines) << "the bed's symbol is drawn";
    EXPECT_EQ(colorAt(image, plan.bed->getPosition2d() + Vector2(0.5f, -0.5f)), background)
        << "the object's own fill hides the floor";
}
