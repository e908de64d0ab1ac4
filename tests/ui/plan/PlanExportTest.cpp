#include "support/FileSizeLimit.h"
#include "support/ManualClock.h"
#include "support/MessageBoxAnswer.h"

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "exchange/IExportManager.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/PlanItemRegistration.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/QWallGraphicsItem.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TickSlices.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "foundation/Files.h"
#include "foundation/FoundationClasses.h"
#include "ui/plan/PlanExport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Plan metres to scene units.
QRectF sceneRect(double x, double y, double w, double h)
{
    return QRectF(x * 70, y * 70, w * 70, h * 70);
}

bool isColour(const QImage& image, int x, int y, QColor colour)
{
    return image.pixelColor(x, y) == colour;
}

// The box that came up: shown, of the kind, with the text and no title.
void expectBox(const MessageBoxAnswer& answer, QMessageBox::Icon icon, const QString& text)
{
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(answer.seen().icon, icon);
    EXPECT_TRUE(answer.seen().title.isEmpty());
    EXPECT_EQ(answer.seen().text, text);
}

// The centre of the pixels of a marker colour (antialiased edges included), as a fraction of
// the frame's width and height from its top-left corner; (-1, -1) when there are none.
QPointF markerIn(const QImage& image, const QRectF& frame, QColor marker)
{
    double x = 0, y = 0;
    int count = 0;
    for (int px = 0; px < image.width(); ++px) {
        for (int py = 0; py < image.height(); ++py) {
            const QColor c = image.pixelColor(px, py);
            if (std::abs(c.red() - marker.red()) + std::abs(c.green() - marker.green()) +
                    std::abs(c.blue() - marker.blue()) < 60) {
                x += px + 0.5;
                y += py + 0.5;
                ++count;
            }
        }
    }
    if (count == 0)
        return {-1, -1};
    return {(x / count - frame.left()) / frame.width(), (y / count - frame.top()) / frame.height()};
}

class PlanExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceRegistry::instance()->reset();
        ServiceRegistry::instance()->registerService(&viewService, IViewService2D::kServiceId);
        ServiceRegistry::instance()->registerService(&exports, IExportManager::kServiceId);
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        view = std::make_unique<Home2DView>();
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        HomeDocument::current()->clear();
        view.reset();
        ServiceRegistry::instance()->reset();
    }

    HomeWall* addWall(const Vector2& p1, const Vector2& p2)
    {
        auto* wall = new HomeWall;
        wall->setPosition1(p1, true);
        wall->setPosition2(p2);
        HomeDocument::current()->addEntity(wall);
        return wall;
    }

    // A room of 6 x 4 m whose first wall, along plan x at y 0, holds a door 0.9 m wide at 1 m;
    // the four walls, counter-clockwise.
    std::vector<HomeWall*> addRoomWithDoor()
    {
        const Vector2 corners[4] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
        std::vector<HomeWall*> walls;
        for (int i = 0; i < 4; ++i)
            walls.push_back(addWall(corners[i], corners[(i + 1) % 4]));
        auto* door = new HomeDoor;
        walls[0]->addAttachment(door);
        door->setPosition(1.0f);
        door->setWidth(0.9f);
        return walls;
    }

    // Answers the next file dialog: chooses the file (or cancels with an empty name).
    void answerFileDialog(const QString& file, QString* title = nullptr)
    {
        QTimer::singleShot(20, [this, file, title] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                answerFileDialog(file, title);
                return;
            }
            if (title)
                *title = dialog->windowTitle();
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                // Typed as a user would: selectFile leaves a focused name box alone.
                dialog->setDirectory(QFileInfo(file).path());
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(file).fileName());
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
    }

    IViewService2D viewService;
    IExportManager exports;
    std::unique_ptr<Home2DView> view;
    QTemporaryDir dir;
};

} // namespace

TEST(PlanImageTest, TenByFiveMetresFillTheTargetWithPlanYUpwards)
{
    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::white);
    scene.addRect(sceneRect(0, 0, 10, 5), QPen(Qt::NoPen), QBrush(Qt::black));
    // The plan's lower-left metre, marked.
    scene.addRect(sceneRect(0, 0, 1, 1), QPen(Qt::NoPen), QBrush(Qt::red));
    // Something beyond the bounds must not be drawn.
    scene.addRect(sceneRect(10, 0, 3, 5), QPen(Qt::NoPen), QBrush(Qt::green));

    const QImage image = PlanExport::planImage(&scene, Box2d(Vector2(0, 0), Vector2(10, 5))).toImage();
    ASSERT_EQ(image.size(), QSize(720, 370));
    // The target (20, 20, 680, 330): corners inside painted, the margin not.
    EXPECT_TRUE(isColour(image, 699, 349, Qt::black));
    EXPECT_TRUE(isColour(image, 699, 20, Qt::black));
    for (QPoint margin : {QPoint(19, 200), QPoint(700, 200), QPoint(300, 19), QPoint(300, 350), QPoint(719, 369)})
        EXPECT_EQ(image.pixelColor(margin).alpha(), 0) << margin.x() << "," << margin.y();
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_FALSE(isColour(image, x, y, Qt::green)) << x << "," << y;
    // Plan y grows upwards, as in the plan view: the lower-left metre is at the bottom left.
    EXPECT_TRUE(isColour(image, 25, 340, Qt::red));
    EXPECT_TRUE(isColour(image, 25, 25, Qt::black));
}

TEST(PlanImageTest, EmptyOrHugePlansGiveNoPicture)
{
    QGraphicsScene scene;
    EXPECT_TRUE(PlanExport::planImage(&scene, Box2d()).isNull());
    EXPECT_TRUE(PlanExport::planImage(&scene, Box2d(Vector2(0, 0), Vector2(1e6f, 1))).isNull());
}

TEST_F(PlanExportTest, ImageOfThePlanIsWrittenAtItsSize)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const Box2d bounds = HomeDocument::current()->getBounds2d();
    const QString path = dir.filePath("plan.png");
    MessageBoxAnswer answer(300);
    PlanExport::saveImage(path);
    QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.width(), int(bounds.size().x * 70 + 20));
    EXPECT_EQ(written.height(), int(bounds.size().y * 70 + 20));
    QApplication::processEvents();
    EXPECT_FALSE(answer.seen().shown);
}

TEST_F(PlanExportTest, EmptyPlanWritesNothingAndSaysNothing)
{
    const QString path = dir.filePath("plan.png");
    MessageBoxAnswer answer(300);
    PlanExport::saveImage(path);
    QTest::qWait(400);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(answer.seen().shown);
}

TEST_F(PlanExportTest, ImageThatCannotBeWrittenIsReported)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const QString path = dir.filePath("missing/plan.png");
    MessageBoxAnswer answer;
    PlanExport::saveImage(path);
    expectBox(answer, QMessageBox::Critical, QStringLiteral("图片保存失败，无法写入该文件"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PlanExportTest, DxfThatCannotBeOpenedShowsTheBox)
{
    MessageBoxAnswer answer;
    PlanExport::saveDxf(dir.filePath("missing/plan.dxf"));
    expectBox(answer, QMessageBox::Critical, QStringLiteral("导出文件失败，可能文件被其它程序打开"));
}

TEST_F(PlanExportTest, DxfDialogWritesTheChosenFileAndCancelWritesNone)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    QString title;
    answerFileDialog(dir.filePath("chosen"), &title);
    PlanExport::exportDxf();
    EXPECT_EQ(title, QStringLiteral("导出CAD dxf文件"));
    EXPECT_TRUE(QFile::exists(dir.filePath("chosen.dxf")));

    answerFileDialog(QString());
    PlanExport::exportDxf();
    answerFileDialog(QString());
    PlanExport::exportImage();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"chosen.dxf"}));
}

TEST_F(PlanExportTest, ImageDialogReplacesAnExistingFile)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const QString path = dir.filePath("plan.png");
    ASSERT_TRUE(writeFileBytes("old", path));
    answerFileDialog(path);
    PlanExport::exportImage();
    EXPECT_FALSE(QImage(path).isNull());
}

// A real plan through the plan items: the walls are drawn inside the target and the picture
// is kept for a look.
TEST_F(PlanExportTest, SmallPlanPictureKeepsItsWallsInsideTheTarget)
{
    registerFoundationClasses();
    registerPlanItems();
    view = std::make_unique<Home2DView>(); // a scene that draws the items
    addRoomWithDoor();

    QDir().mkpath(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS));
    const QString path = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan_export.png");
    QFile::remove(path);
    PlanExport::saveImage(path);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    const QRect target(20, 20, image.width() - 40, image.height() - 40);
    int inside = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).alpha() == 0)
                continue;
            ASSERT_TRUE(target.contains(x, y)) << x << "," << y;
            ++inside;
        }
    }
    EXPECT_EQ(inside, target.width() * target.height());
}

// A design just opened has its plan items made a slice per tick after the load: a picture taken
// before they are all there has the rest made first. Walls that take a millisecond of the
// slices' clock each to make leave items to come after the first slice.
TEST_F(PlanExportTest, APictureTakenWhileAnOpenedDesignsItemsStillComeHasThemAll)
{
    registerFoundationClasses();
    registerPlanItems();
    // The plain factories back however the test ends.
    struct Restore {
        ~Restore()
        {
            registerPlanItems();
            TickSlices::setClock({});
        }
    } restore;
    ManualClock clock;
    TickSlices::setClock([&clock] { return clock.now; });
    std::size_t made = 0;
    QBaseHomeGraphicsItem::registerItemFactory(HomeWall::kTypeId, [&made, &clock](HomeEntityBase* entity, QGraphicsScene* scene) {
        clock.advanceClock(0.001);
        ++made;
        return new QWallGraphicsItem(scene, static_cast<HomeWall*>(entity));
    });
    view = std::make_unique<Home2DView>();
    HomeDocument* document = HomeDocument::current();
    const std::size_t walls = TickSlices::kLeastUnits * 2;
    document->loading.emit(document, true);
    for (std::size_t i = 0; i < walls; ++i)
        addWall(Vector2(float(i % 16), float(i / 16)), Vector2(float(i % 16) + 0.8f, float(i / 16)));
    document->loading.emit(document, false);
    DeferredCallQueue::run();
    ASSERT_EQ(made, TickSlices::kLeastUnits);
    ASSERT_TRUE(view->homeScene()->isMakingItems());
    const QPixmap picture = PlanExport::planImage(view->homeScene(), document->getBounds2d());
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(made, walls);
    EXPECT_FALSE(view->homeScene()->isMakingItems());
}

// The picture once showed the plan upside down against the view: doors, windows and furniture
// swapped top and bottom. Markers in two corners of a plan must sit where the view shows them.
TEST_F(PlanExportTest, PictureShowsThePlanAsTheViewShowsIt)
{
    const std::vector<HomeWall*> walls = addRoomWithDoor();
    // Into the room, so that the picture holds its swing.
    static_cast<HomeDoor*>(walls[0]->attachments().front())->setOpenType(3);
    auto* window = new HomeWindow;
    walls[1]->addAttachment(window);
    window->setPosition(1.0f);
    window->setWidth(1.2f);
    // Upper left and lower right in plan terms (y grows upwards in the plan).
    const QColor upperLeft(255, 0, 255), lowerRight(0, 255, 255);
    view->scene()->addRect(sceneRect(0.5, 3, 0.5, 0.5), QPen(Qt::NoPen), QBrush(upperLeft));
    view->scene()->addRect(sceneRect(4.5, 0.5, 1, 0.5), QPen(Qt::NoPen), QBrush(lowerRight));

    const Box2d bounds = HomeDocument::current()->getBounds2d();
    view->resize(800, 600);
    view->show();
    const Vector2 centre = bounds.center() * 70;
    view->centerOn(centre.x, centre.y);
    QApplication::processEvents();
    const QImage seen = view->viewport()->grab().toImage();
    const QPointF a = view->viewportTransform().map(QPointF(bounds.min.x * 70, bounds.min.y * 70));
    const QPointF b = view->viewportTransform().map(QPointF(bounds.max.x * 70, bounds.max.y * 70));
    const QRectF planInView = QRectF(a, b).normalized();

    const QString path = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan_export_upright.png");
    QDir().mkpath(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS));
    QFile::remove(path);
    PlanExport::saveImage(path);
    seen.save(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan_export_upright_view.png"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    const QRectF target(20, 20, picture.width() - 40, picture.height() - 40);

    for (const QColor& marker : {upperLeft, lowerRight}) {
        SCOPED_TRACE(marker.name().toStdString());
        const QPointF inView = markerIn(seen, planInView, marker);
        const QPointF inPicture = markerIn(picture, target, marker);
        ASSERT_GE(inView.x(), 0);
        EXPECT_NEAR(inPicture.x(), inView.x(), 0.02);
        EXPECT_NEAR(inPicture.y(), inView.y(), 0.02);
    }
    EXPECT_LT(markerIn(picture, target, upperLeft).y(), 0.5);
}

// A full disk, made by a file size limit: the picture was reported as written and left cut.
TEST_F(PlanExportTest, PictureThatDoesNotFitOnTheDiskIsReportedAndTheOldFileKept)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const QString path = dir.filePath("plan.png");
    ASSERT_TRUE(writeFileBytes("old", path));

    MessageBoxAnswer answer;
    {
        FileSizeLimit limit(16); // below the smallest PNG
        PlanExport::saveImage(path);
    }

    expectBox(answer, QMessageBox::Critical, QStringLiteral("图片保存失败，无法写入该文件"));
    EXPECT_EQ(readFileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.png"}));
}

TEST_F(PlanExportTest, DxfThatLeavesOutAFarWallSaysSo)
{
    addWall(Vector2(0, 0), Vector2(4, 0));
    addWall(Vector2(3e35f, 0), Vector2(3.00001e35f, 0));
    const QString path = dir.filePath("plan.dxf");
    MessageBoxAnswer answer;
    PlanExport::saveDxf(path);
    expectBox(answer, QMessageBox::Warning, QStringLiteral("部分墙体、柱子或物体的坐标超出范围，未导出"));
    EXPECT_TRUE(QFile::exists(path));
}
