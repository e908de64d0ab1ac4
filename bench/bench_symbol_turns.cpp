// A repaint of the plan view showing furniture each turned its own way, against the same
// furniture all turned alike and against a tenth of it, each case's pictures made by a first
// paint before the repaints are measured. The plan draws every turn of a symbol from one
// upright picture per size, and keeps every picture a design can ask for: a repaint draws
// pictures, it makes none (a picture for each turn, 3,000 of them, took more than the 64 MiB
// kept once, and each repaint made them all again). Goals: 3,000 turned objects within 15
// times 300 (a repaint grows with the objects drawn), and within 8 times 3,000 objects at one
// turn (a turned picture costs the painter more per pixel than one copied as it is, not a
// picture made anew).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"

#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/Files.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/SymbolPictures.h"

#include <QGraphicsView>
#include <benchmark/benchmark.h>

namespace {

const char* const kSymbolUrl = "/innersymbol/double_bed.dxf";

QGraphicsView* view = nullptr;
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
    // The first paint makes the pictures and the scene's index.
    view->viewport()->grab();
    const std::size_t made = SymbolPictures::made();
    for (auto _ : state) {
        const QPixmap shown = view->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    if (SymbolPictures::made() != made)
        state.SkipWithError("a repaint at an unchanged scale made pictures again");
    state.counters["pictures"] = double(SymbolPictures::made() - made);
}

} // namespace

BENCHMARK(Repaint)->Args({300, 1})->Args({3000, 1})->Args({3000, 0})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    symbols = &program.services.library;

    QHomeScene2D plan;
    QGraphicsView shown(&plan);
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
    HomeDocument::current()->clear();
    return 0;
}
