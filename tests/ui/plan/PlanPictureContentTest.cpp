#include "plan2d/PlanFixture.h"
#include "plan2d/PlanSamples.h"
#include "support/OneUnitSlices.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/TickSlices.h"
#include "plan2d/PlanStyle.h"
#include "ui/plan/PlanPicture.h"

#include <QDir>
#include <QGraphicsRectItem>
#include <QImage>

#include <array>
#include <functional>
#include <vector>

using namespace PlanSamples;

namespace {

const QColor kBackground(40, 40, 43);

bool isInk(QRgb pixel)
{
    return qAlpha(pixel) == 255 && QColor(pixel) != kBackground && qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 3 * 90;
}

bool isColour(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           60;
}

// How many pixels of the region pass the test.
int countIn(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

void setColour(HomeText* text, const QColor& colour)
{
    ClassDefinitionBase::Field* field = text->classDefinition()->findField("color");
    field->value<QColor>(text) = colour;
    text->fieldChanged.emit(field, text);
}

// Four walls 0.24 m thick on their centre lines, 6 x 4 m, joined, counter-clockwise from the
// bottom one (along x at y 0).
std::array<HomeWall*, 4> addRoom()
{
    const Vector2 corners[4] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    std::array<HomeWall*, 4> walls{};
    for (int i = 0; i < 4; ++i)
        walls[i] = addWall(corners[i], corners[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i)
        HomeWall::linkWalls(walls[i], HomeWall::End, walls[(i + 1) % 4], HomeWall::Start);
    return walls;
}

class PlanPictureContentTest : public PlanFixture {
protected:
    // The picture of the plan made at once, kept under the name for a look.
    QImage picture(const char* name, PlanPictureFrame* frame = nullptr)
    {
        PlanPicture made(scene(), {});
        made.finish();
        EXPECT_EQ(made.state(), PlanPicture::State::Made);
        if (frame)
            *frame = made.frame();
        const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
        QDir().mkpath(folder);
        EXPECT_TRUE(made.image().save(folder + QLatin1Char('/') + QLatin1String(name)));
        return made.image();
    }

    // The pixels of a plan rectangle, metres.
    static QRect pixelsOf(const PlanPictureFrame& frame, const QRectF& metres)
    {
        const QRectF scene(metres.topLeft() * PlanStyle::kSceneScale, metres.size() * PlanStyle::kSceneScale);
        return frame.toPicture().mapRect(scene).toAlignedRect();
    }
};

} // namespace

// The entrance door's swing lay outside the bottom wall and was cut off the picture: the picture
// held the document's box, not what the plan draws.
TEST_F(PlanPictureContentTest, ADoorThatOpensOutOfTheRoomHasItsSwingInThePicture)
{
    const std::array<HomeWall*, 4> walls = addRoom();
    HomeDoor* door = addDoor(walls[0], 1, 0.9f);
    door->setOpenType(0); // towards -y: out of the room

    PlanPictureFrame frame;
    const QImage image = picture("plan_picture_door_out.png", &frame);
    ASSERT_FALSE(frame.isReduced());
    // From the top wall's outer face (4.12 m) to the swing's end, about the door's width below
    // the bottom wall (whose outer face is at -0.12 m).
    EXPECT_NEAR(frame.scene.bottom() / 70, 4.12, 0.03);
    EXPECT_LT(frame.scene.top() / 70, -0.85);
    EXPECT_GT(frame.scene.top() / 70, -0.95);
    EXPECT_NEAR(frame.scene.left() / 70, -0.12, 0.03);
    EXPECT_NEAR(frame.scene.right() / 70, 6.12, 0.03);
    // The swing's lines, below the wall across the door's width.
    EXPECT_GT(countIn(image, pixelsOf(frame, QRectF(1, -0.85, 0.9, 0.65)), isInk), 40);
    // Outside the room beside the door, nothing.
    EXPECT_EQ(countIn(image, pixelsOf(frame, QRectF(3, -0.85, 2.5, 0.65)), isInk), 0);
}

// A picture made after an item was deleted kept the deleted item's place as an empty strip, and
// one of a hidden layer's item would too: the picture holds what the plan shows and no more.
TEST_F(PlanPictureContentTest, ItemsThePlanDoesNotShowLeaveNoEmptyStrip)
{
    struct Case {
        const char* what;
        std::function<void(HomeEntityBase*)> hide;
    };
    const Case cases[] = {
        {"deleted", [](HomeEntityBase* entity) { entity->setAlive(false); }},
        {"hidden in the plan", [](HomeEntityBase* entity) { entity->setVisible(false, false); }},
    };
    addRoom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HomePillar* far = addPillar({15, 2});
        PlanPictureFrame before;
        picture("plan_picture_with_far_pillar.png", &before);
        EXPECT_NEAR(before.scene.right() / 70, 15.2, 0.03);
        c.hide(far);

        PlanPictureFrame after;
        const QImage image = picture("plan_picture_item_gone.png", &after);
        // The room's outer faces, and the walls drawn along every side of the picture's plan.
        EXPECT_NEAR(after.scene.left() / 70, -0.12, 0.03);
        EXPECT_NEAR(after.scene.right() / 70, 6.12, 0.03);
        EXPECT_NEAR(after.scene.top() / 70, -0.12, 0.03);
        EXPECT_NEAR(after.scene.bottom() / 70, 4.12, 0.03);
        const QRect plan = after.planPixels();
        EXPECT_NEAR(image.width(), 6.24 * 70 + 42, 2);
        EXPECT_NEAR(image.height(), 4.24 * 70 + 42, 2);
        EXPECT_GT(countIn(image, QRect(plan.left(), plan.top(), 3, plan.height()), isInk), 100) << "left";
        EXPECT_GT(countIn(image, QRect(plan.right() - 2, plan.top(), 3, plan.height()), isInk), 100) << "right";
        EXPECT_GT(countIn(image, QRect(plan.left(), plan.top(), plan.width(), 3), isInk), 100) << "top";
        EXPECT_GT(countIn(image, QRect(plan.left(), plan.bottom() - 2, plan.width(), 3), isInk), 100) << "bottom";
        far->destroy();
    }
}

// A label and a rule at the plan's edges are drawn whole: their ink is what it is in a picture
// where other items lie beyond them.
TEST_F(PlanPictureContentTest, ALabelAndARuleAtThePlansEdgesAreWhole)
{
    addRoom();
    const QColor magenta(255, 0, 255);
    HomeText* label = addText({-3, 2}, QStringLiteral("客厅 Living"), 0.5f);
    setColour(label, magenta);
    addRule({1, -1.5f}, {5, -1.5f});
    const auto isMagenta = [&magenta](QRgb p) { return isColour(p, magenta); };

    // The box and the count of the label's pixels, and of the rule's below the room.
    struct Ink {
        QRect box;
        int count = 0;
    };
    const auto inkOf = [](const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test) {
        Ink ink;
        const QRect inside = region & image.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (test(image.pixel(x, y))) {
                    ink.box |= QRect(x, y, 1, 1);
                    ++ink.count;
                }
            }
        }
        return ink;
    };
    const auto labelAndRule = [&](const char* name, bool atTheEdges) {
        PlanPictureFrame frame;
        const QImage image = picture(name, &frame);
        const QRect plan = frame.planPixels();
        const Ink labelInk = inkOf(image, image.rect(), isMagenta);
        const Ink ruleInk = inkOf(image, pixelsOf(frame, QRectF(0.5, -100, 5, 100 - 0.25)), isInk);
        EXPECT_EQ(labelInk.box.left() - plan.left() <= 6, atTheEdges) << name;
        EXPECT_EQ(plan.bottom() - ruleInk.box.bottom() <= 6, atTheEdges) << name;
        return std::make_pair(labelInk, ruleInk);
    };
    const auto atEdges = labelAndRule("plan_picture_label_rule.png", true);
    addPillar({-6, -4});
    const auto inside = labelAndRule("plan_picture_label_rule_inside.png", false);
    const std::pair<Ink, Ink> pairs[] = {{atEdges.first, inside.first}, {atEdges.second, inside.second}};
    for (const auto& [edge, within] : pairs) {
        EXPECT_GT(within.count, 100);
        EXPECT_NEAR(edge.box.width(), within.box.width(), 1);
        EXPECT_NEAR(edge.box.height(), within.box.height(), 1);
        EXPECT_NEAR(edge.count, within.count, within.count * 0.05);
    }
}

// The picture is the plan's: a tool's overlay and the tip over the plan are not drawn, nor
// are they counted in its bounds.
TEST_F(PlanPictureContentTest, ToolOverlaysAndTheTipAreNoPartOfThePicture)
{
    addRoom();
    auto* overlay = scene()->addRect(QRectF(-70, -70, 30 * 70, 8 * 70), QPen(Qt::NoPen), QBrush(QColor(0, 255, 0)));
    overlay->setZValue(PlanStyle::kToolOverlayZ);
    view()->setTipText(QStringLiteral("提示"));

    PlanPictureFrame frame;
    const QImage image = picture("plan_picture_no_overlay.png", &frame);
    EXPECT_NEAR(frame.scene.right() / 70, 6.12, 0.03);
    EXPECT_EQ(countIn(image, image.rect(), [](QRgb p) { return isColour(p, QColor(0, 255, 0)); }), 0);
    EXPECT_GT(countIn(image, image.rect(), isInk), 1000) << "the walls";
}

// Labels in their colours stand where the view shows them (plan y upwards), and where two
// overlap, the later one is on top as in the view.
TEST_F(PlanPictureContentTest, ThePictureShowsThePlanAsTheViewShowsIt)
{
    addRoom();
    const QColor upperLeft(255, 0, 255), lowerRight(0, 255, 255), over(255, 255, 0);
    setColour(addText({0.5f, 3}, QStringLiteral("■"), 0.5f), upperLeft);
    setColour(addText({4.5f, 0.5f}, QStringLiteral("■"), 0.5f), lowerRight);
    setColour(addText({4.5f, 0.5f}, QStringLiteral("■"), 0.5f), over);

    PlanPictureFrame frame;
    const QImage image = picture("plan_picture_upright.png", &frame);
    view()->centerOn(frame.scene.center());
    QApplication::processEvents();
    const QImage seen = driver->grab();
    const QRectF planInView = view()->viewportTransform().mapRect(frame.scene);
    const QRectF planInPicture = frame.toPicture().mapRect(frame.scene);

    // The centre of a colour's pixels as a fraction of the plan's width and height.
    const auto centreOf = [](const QImage& picture, const QRectF& plan, const QColor& colour) {
        double x = 0, y = 0;
        int count = 0;
        for (int py = 0; py < picture.height(); ++py) {
            for (int px = 0; px < picture.width(); ++px) {
                if (isColour(picture.pixel(px, py), colour)) {
                    x += px + 0.5;
                    y += py + 0.5;
                    ++count;
                }
            }
        }
        return count == 0 ? QPointF(-1, -1)
                          : QPointF((x / count - plan.left()) / plan.width(), (y / count - plan.top()) / plan.height());
    };
    for (const QColor& marker : {upperLeft, over}) {
        SCOPED_TRACE(marker.name().toStdString());
        const QPointF inView = centreOf(seen, planInView, marker);
        const QPointF inPicture = centreOf(image, planInPicture, marker);
        ASSERT_GE(inView.x(), 0);
        EXPECT_NEAR(inPicture.x(), inView.x(), 0.02);
        EXPECT_NEAR(inPicture.y(), inView.y(), 0.02);
    }
    EXPECT_LT(centreOf(image, planInPicture, upperLeft).y(), 0.5);
    EXPECT_EQ(centreOf(image, planInPicture, lowerRight), QPointF(-1, -1)) << "under the later label";
}

// Floors stacked 500 deep under a chair, on a larger floor: the picture weighs its fills as the
// view's paint does, from the top down, and leaves out only the stack's own lower floors; the
// chair on the stack and the floor beneath it beside the stack still show.
TEST_F(PlanPictureContentTest, ADeepStackLeavesOutOnlyItsOwnLowerFloors)
{
    const auto square = [](const Vector2& centre, float half) {
        return std::vector<Vector2>{centre + Vector2(-half, -half), centre + Vector2(half, -half),
                                    centre + Vector2(half, half), centre + Vector2(-half, half)};
    };
    const Vector2 spot(15, 15);
    addArea(square(spot, 15));
    for (int i = 0; i < 500; ++i)
        addArea(square(spot, 5));
    addObject(spot, QStringLiteral("/innersymbol/chair.dxf"));
    const auto isWood = [](QRgb pixel) { return qRed(pixel) > qBlue(pixel) + 40; };

    PlanPictureFrame frame;
    const QImage image = picture("plan_picture_deep_stack.png", &frame);
    const QRect chair = pixelsOf(frame, QRectF(spot.x - 0.1, spot.y - 0.1, 0.2, 0.2));
    EXPECT_EQ(countIn(image, chair, isWood), 0) << "the chair on the stack";
    const QRect stack = pixelsOf(frame, QRectF(spot.x + 1, spot.y + 1, 3, 3));
    EXPECT_EQ(countIn(image, stack, isWood), stack.width() * stack.height());
    const QRect beside = pixelsOf(frame, QRectF(spot.x + 6, spot.y + 6, 3, 3));
    EXPECT_EQ(countIn(image, beside, isWood), beside.width() * beside.height()) << "the floor beside the stack";
}

// The picture is made a unit per tick: an entity that ends between them is left out, and a
// scene that ends gives the picture up, each telling whoever waits.
TEST_F(PlanPictureContentTest, WhatEndsWhileThePictureIsMadeIsLeftOut)
{
    const OneUnitSlices oneUnitASlice;
    addRoom();
    HomePillar* far = addPillar({15, 2});
    bool told = false;
    {
        PlanPicture made(scene(), [&told] { told = true; });
        made.start();
        for (int i = 0; i < 8; ++i)
            DeferredCallQueue::run();
        EXPECT_EQ(made.state(), PlanPicture::State::Working);
        far->destroy();
        while (made.state() == PlanPicture::State::Working)
            DeferredCallQueue::run();
        EXPECT_EQ(made.state(), PlanPicture::State::Made);
        EXPECT_NEAR(made.frame().scene.right() / 70, 6.12, 0.03);
        DeferredCallQueue::run();
        EXPECT_TRUE(told);
    }

    told = false;
    PlanPicture made(scene(), [&told] { told = true; });
    made.start();
    DeferredCallQueue::run();
    driver.reset(); // the view, and its scene with it
    while (made.state() == PlanPicture::State::Working)
        DeferredCallQueue::run();
    EXPECT_EQ(made.state(), PlanPicture::State::GivenUp);
    DeferredCallQueue::run();
    EXPECT_TRUE(told);
}

// A design just opened has its plan items made a slice per tick: a picture asked for meanwhile
// waits for them all, drawing what a picture made afterwards draws.
TEST_F(PlanPictureContentTest, APictureAskedForWhileAnOpenedDesignsItemsStillComeHasThemAll)
{
    HomeDocument* document = HomeDocument::current();
    document->loading.emit(document, true);
    for (int i = 0; i < int(TickSlices::kLeastUnits) * 3; ++i)
        addWall(Vector2(float(i % 32), float(i / 32)), Vector2(float(i % 32) + 0.8f, float(i / 32)));
    document->loading.emit(document, false);
    ASSERT_TRUE(scene()->isMakingItems());
    PlanPicture early(scene(), {});
    early.start();
    while (early.state() == PlanPicture::State::Working)
        DeferredCallQueue::run();
    ASSERT_FALSE(scene()->isMakingItems());
    const QImage later = picture("plan_picture_after_load.png");
    EXPECT_EQ(early.image(), later);
}
