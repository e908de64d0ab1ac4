// A full redraw of a large plan through the plan scene and its items, against a bare
// QGraphicsScene holding as many plain items drawing the same (wall outlines and object
// footprints as paths, each object's symbol as one picture made once). Both draw the whole plan
// into an image of the same size. Goal: PlanScene within 1.5 times BareScene.
#include "CaseTimes.h"
#include "PlanBenchProgram.h"
#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeObject.h"
#include "document/walls/HomeWall.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QHomeScene2D.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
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

// The strokes of the symbol drawing (lines, polylines, arcs) as a path in drawing units.
QPainterPath symbolStrokes(const DxfSymbol& symbol)
{
    QPainterPath path;
    const DfxDataClass* g = symbol.geometry();
    if (!g)
        return path;
    for (const DL_LineData& l : g->lines) {
        path.moveTo(l.x1, l.y1);
        path.lineTo(l.x2, l.y2);
    }
    for (size_t i = 0; i < g->polylines.size(); ++i) {
        const std::vector<DL_VertexData>& v = g->vertexLists[i];
        if (v.empty())
            continue;
        path.moveTo(v[0].x, v[0].y);
        for (size_t k = 1; k < v.size(); ++k)
            path.lineTo(v[k].x, v[k].y);
        if (g->polylines[i].flags != 0)
            path.closeSubpath();
    }
    for (const DL_ArcData& a : g->arcs) {
        const QRectF rect(a.cx - a.radius, a.cy - a.radius, 2 * a.radius, 2 * a.radius);
        const double sweep = a.angle2 > a.angle1 ? a.angle2 - a.angle1 : a.angle2 - a.angle1 + 360.0;
        path.arcMoveTo(rect, 360.0 - a.angle2);
        path.arcTo(rect, 360.0 - a.angle2, sweep);
    }
    return path;
}

// The same drawing as plain items: each wall's outline and each object's footprint as a path;
// each object's symbol as one picture of its strokes made once at the redraw's scale, placed as
// the object item places it, as the plan draws its symbols from pictures.
void fillBareScene(QGraphicsScene& scene, const DxfSymbol* symbol, double pixelsPerUnit)
{
    const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    const Vector2 objectScale = Vector2(0.2f) * 0.07f;
    QPixmap picture;
    Box2d box;
    if (symbol) {
        box = symbol->bounds();
        const QSizeF size(box.size().x * objectScale.x * pixelsPerUnit, box.size().y * objectScale.y * pixelsPerUnit);
        QImage image(qMax(1, qCeil(size.width())), qMax(1, qCeil(size.height())), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(objectScale.x * pixelsPerUnit, objectScale.y * pixelsPerUnit);
        painter.translate(-box.min.x, -box.min.y);
        painter.setPen(pen);
        painter.drawPath(symbolStrokes(*symbol));
        painter.end();
        picture = QPixmap::fromImage(image);
    }
    for (HomeEntityBase* entity : HomeDocument::current()->entities()) {
        const OrientedRect2d bounds = entity->selectionBounds();
        Vector2 c[4];
        bounds.corners(c[0], c[1], c[2], c[3]);
        QPainterPath path(c[0].toScenePoint());
        path.lineTo(c[1].toScenePoint());
        path.lineTo(c[3].toScenePoint());
        path.lineTo(c[2].toScenePoint());
        path.closeSubpath();
        auto* item = scene.addPath(path, pen);
        auto* object = dynamic_cast<HomeObject*>(entity);
        if (!object)
            continue;
        item->setBrush(PlanStyle::backgroundColor());
        if (picture.isNull())
            continue;
        const QPointF at = object->getPosition2d().toScenePoint();
        auto* drawn = scene.addPixmap(picture);
        drawn->setTransform(QTransform::fromScale(1 / pixelsPerUnit, 1 / pixelsPerUnit));
        drawn->setPos(at - QPointF(box.size().x * objectScale.x, box.size().y * objectScale.y) / 2);
    }
}

QGraphicsScene* planScene = nullptr;
QGraphicsScene* bareScene = nullptr;
QRectF planSource;

void draw(QGraphicsScene& scene, const QRectF& source, benchmark::State& state)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    auto redraw = [&] {
        image.fill(PlanStyle::backgroundColor());
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(0, 0, kImageSize, kImageSize), source);
    };
    // The scene builds its item index at the first draw; only redraws are measured.
    redraw();
    for (auto _ : state) {
        redraw();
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
    PlanBenchProgram program(argc, argv);
    ISymbolManager& symbols = program.services.library;

    QHomeScene2D plan;
    fillDocument(symbols);
    QGraphicsScene bare;
    planSource = QHomeScene2D::gridSceneRect();
    fillBareScene(bare, symbols.getSymbol(QString::fromLatin1(kSymbolUrl)), kImageSize / planSource.width());
    planScene = &plan;
    bareScene = &bare;

    initializeInTurns(&argc, argv, 9);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "plan.redraw_per_bare_scene", "PlanScene", "BareScene", GoalBase::Floor, 1.5);
    HomeDocument::current()->clear();
    return 0;
}
