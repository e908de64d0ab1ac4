// A repaint of the plan view showing furniture each turned its own way, against the same
// furniture all turned alike and against a tenth of it, each case's pictures made by a first
// paint before the repaints are measured. The plan draws every turn of a symbol from one
// upright picture per size, and keeps every picture a design can ask for: a repaint draws
// pictures, it makes none (a picture for each turn, 3,000 of them, took more than the 64 MiB
// kept once, and each repaint made them all again). Goals: 3,000 turned objects within 15
// times 300 (a repaint grows with the objects drawn), and within 8 times 3,000 objects at one
// turn (a turned picture costs the painter more per pixel than one copied as it is, not a
// picture made anew).
//
// And the first paint of objects each at a size of its own, showing a drawing of 15,626
// strokes, against the same objects showing a drawing of 6: the pictures are made on worker
// threads, and a paint draws the outlines of those still to come. Goal: within twice the
// light drawing's first paint (each of the heavy pictures made in the paint took up to two
// seconds).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"

#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/Files.h"
#include "foundation/XmlFile.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/SymbolPictures.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

namespace {

const char* const kSymbolUrl = "/innersymbol/double_bed.dxf";

QGraphicsView* view = nullptr;
QHomeScene2D* plan = nullptr;
ISymbolManager* symbols = nullptr;

// Beds of 1 by 1.2 m, 70 pixels across at the view's first scale, on a grid the view shows whole, each turned by a tenth of a degree
// more than the one before, or all unturned.
void fill(int count, bool turned)
{
    HomeDocument* document = HomeDocument::current();
    document->clear();
    DxfSymbol* symbol = symbols->getSymbol(QString::fromLatin1(kSymbolUrl));
    const int side = 60;
    for (int i = 0; i < count; ++i) {
        auto* object = new HomeObject;
        object->setSymbolUrl(QString::fromLatin1(kSymbolUrl));
        if (symbol)
            object->setSymbolSize(symbol->bounds().size());
        object->setScale2d(Vector2(0.5f));
        object->setPosition2d(Vector2(float(i % side) * 0.25f, float(i / side) * 0.25f));
        object->setRotation(turned ? float(i) * 0.1f : 0.0f);
        document->addEntity(object);
    }
}

void Repaint(benchmark::State& state)
{
    fill(int(state.range(0)), state.range(1) != 0);
    // The first paint asks for the pictures and makes the scene's index.
    view->viewport()->grab();
    SymbolPictures& pictures = plan->symbolPictures();
    pictures.finish();
    const std::size_t made = pictures.made();
    for (auto _ : state) {
        const QPixmap shown = view->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    if (pictures.made() != made || pictures.underWay() != 0)
        state.SkipWithError("a repaint at an unchanged scale made pictures again");
    state.counters["pictures"] = double(pictures.made() - made);
}

// A drawing in a box of 1,000 millimetres: heavy, 15,626 lines across it; light, its
// outline and diagonals.
QByteArray drawing(const char* url, bool heavy)
{
    QByteArray records;
    if (heavy) {
        for (int k = 0; k < 15626; ++k)
            records += "<DL_LineData x1=\"" + QByteArray::number(k * 7919 % 1000) + "\" y1=\"0\" x2=\""
                       + QByteArray::number((k * 104729 + 500) % 1000) + "\" y2=\"1000\"/>";
    } else {
        const int corners[][4] = {{0, 0, 1000, 0}, {1000, 0, 1000, 1000}, {1000, 1000, 0, 1000},
                                  {0, 1000, 0, 0}, {0, 0, 1000, 1000}, {0, 1000, 1000, 0}};
        for (const auto& c : corners)
            records += "<DL_LineData x1=\"" + QByteArray::number(c[0]) + "\" y1=\"" + QByteArray::number(c[1])
                       + "\" x2=\"" + QByteArray::number(c[2]) + "\" y2=\"" + QByteArray::number(c[3]) + "\"/>";
    }
    return QByteArray("<SymbolDefine title=\"S\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"") + url + "\"><lines>" + records
           + "</lines></DxfSymbol></SymbolDefine>";
}

// Ten objects of 8 to 8.9 m, 560 to 623 pixels across at the view's first scale, on one spot.
void FirstPaint(benchmark::State& state)
{
    const QString url = QString::fromLatin1(state.range(0) != 0 ? "embed:heavy.dxf" : "embed:light.dxf");
    HomeDocument* document = HomeDocument::current();
    document->clear();
    const DxfSymbol* symbol = symbols->getSymbol(url);
    for (int i = 0; i < 10; ++i) {
        auto* object = new HomeObject;
        object->setSymbolUrl(url);
        if (symbol)
            object->setSymbolSize(symbol->bounds().size());
        object->setScale2d(Vector2(8 + 0.1f * float(i)));
        object->setPosition2d(Vector2(7.5f, 6.25f));
        document->addEntity(object);
    }
    SymbolPictures& pictures = plan->symbolPictures();
    for (auto _ : state) {
        // Each paint a first one: the pictures and the work asked for go.
        pictures.suspend();
        pictures.finish();
        pictures.resume();
        // By the wall clock: a paint that waited for the workers would cost the GUI thread no
        // processor time.
        QElapsedTimer clock;
        clock.start();
        const QPixmap shown = view->viewport()->grab();
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    pictures.suspend();
    pictures.finish();
    pictures.resume();
}

} // namespace

BENCHMARK(Repaint)->Args({300, 1})->Args({3000, 1})->Args({3000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPaint)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    symbols = &program.services.library;

    XmlDocument drawings;
    if (!parseXmlBytes("<embedSymbols>" + drawing("embed:heavy.dxf", true) + drawing("embed:light.dxf", false)
                           + "</embedSymbols>",
                       drawings))
        return 1;
    symbols->loadEmbedSymbols(drawings.root());

    QHomeScene2D scene;
    plan = &scene;
    QGraphicsView shown(&scene);
    shown.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    shown.scale(1, -1);
    shown.resize(1200, 900);
    shown.show();
    shown.centerOn(QPointF(7.5 * 70, 6.25 * 70));
    view = &shown;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "symbol_turns.turned_3000_per_300", "Repaint/3000/1", "Repaint/300/1", GoalBase::Reference, 15);
    reportCaseRatio(times, "symbol_turns.turned_per_unturned_3000", "Repaint/3000/1", "Repaint/3000/0", GoalBase::Floor, 8);
    reportCaseRatio(times, "symbol_turns.first_paint_heavy_per_light", "FirstPaint/1", "FirstPaint/0", GoalBase::Reference, 2);
    HomeDocument::current()->clear();
    return 0;
}
