// A full redraw of a large plan through the plan scene and its items, against a bare
// QGraphicsScene holding as many plain path items with the same outlines. Compare
// PlanScene with BareScene: both draw the whole plan into an image of the same size.
#include "document/DocumentRegistration.h"
#include "document/DxfSymbol.h"
#include "document/HomeDocument.h"
#include "document/HomeObject.h"
#include "document/HomeWall.h"
#include "document/I2DSceneManager.h"
#include "document/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/FoundationClasses.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/PlanItemRegistration.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QHomeScene2D.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWalls = 10000;
constexpr int kObjects = 5000;
constexpr int kImageSize = 2048;
const char* const kSymbolUrl = "/innersymbol/double_bed.dxf";

// Walls on a 100 x 100 lattice of 0.6 m cells, alternating along x and y; objects in every
// second cell.
Vector2 cell(int i)
{
    return Vector2(static_cast<float>(i % 100) * 0.6f - 15, static_cast<float>(i / 100) * 0.6f - 15);
}

Vector2 wallEnd(int i)
{
    return cell(i) + (i % 2 ? Vector2(0, 0.5f) : Vector2(0.5f, 0));
}

void fillDocument(ISymbolManager& symbols)
{
    HomeDocument* doc = HomeDocument::current();
    for (int i = 0; i < kWalls; ++i) {
        auto* wall = new HomeWall;
        wall->setDirection(i % 2 ? HomeWall::AlongY : HomeWall::AlongX);
        wall->setPosition1(cell(i), true);
        wall->setPosition2(wallEnd(i));
        doc->addEntity(wall);
    }
    DxfSymbol* symbol = symbols.getSymbol(QString::fromLatin1(kSymbolUrl));
    for (int i = 0; i < kObjects; ++i) {
        auto* object = new HomeObject;
        object->setSymbolUrl(QString::fromLatin1(kSymbolUrl));
        if (symbol)
            object->setSymbolSize(symbol->bounds().size());
        object->setScale2d(Vector2(0.2f));
        object->setPosition2d(cell(2 * i) + Vector2(0.3f, 0.3f));
        doc->addEntity(object);
    }
}

// The same outlines as plain path items: each wall's body rectangle, each object's footprint.
void fillBareScene(QGraphicsScene& scene)
{
    const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    for (HomeEntityBase* entity : HomeDocument::current()->entities()) {
        const OrientedRect2d box = entity->selectionBounds();
        Vector2 c[4];
        box.corners(c[0], c[1], c[2], c[3]);
        QPainterPath path(c[0].toScenePoint());
        path.lineTo(c[1].toScenePoint());
        path.lineTo(c[3].toScenePoint());
        path.lineTo(c[2].toScenePoint());
        path.closeSubpath();
        auto* item = scene.addPath(path, pen);
        if (entity->typeId() == HomeObject::kTypeId)
            item->setBrush(PlanStyle::backgroundColor());
    }
}

QGraphicsScene* planScene = nullptr;
QGraphicsScene* bareScene = nullptr;
QRectF planSource;

void draw(QGraphicsScene& scene, const QRectF& source, benchmark::State& state)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(PlanStyle::backgroundColor());
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(0, 0, kImageSize, kImageSize), source);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

void PlanScene(benchmark::State& state)
{
    draw(*planScene, planSource, state);
}

void BareScene(benchmark::State& state)
{
    draw(*bareScene, planSource, state);
}

} // namespace

BENCHMARK(BareScene)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanScene)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initAppDir();
    registerFoundationClasses();
    registerDocumentClasses();
    registerPlanItems();
    ICommandManager commands;
    I2DSceneManager pickSet;
    ISymbolManager symbols;
    ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    ServiceRegistry::instance()->registerService(&pickSet, I2DSceneManager::kServiceId);
    ServiceRegistry::instance()->registerService(&symbols, ISymbolManager::kServiceId);

    QHomeScene2D plan;
    HomeDocument::createCurrent();
    fillDocument(symbols);
    QGraphicsScene bare;
    fillBareScene(bare);
    planScene = &plan;
    bareScene = &bare;
    planSource = QHomeScene2D::gridSceneRect();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HomeDocument::current()->clear();
    return 0;
}
