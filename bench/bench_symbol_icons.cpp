// The symbol browser's imported list shown for the first time, as a design's drawings come
// into it: the GUI thread's processor time from the list's rebuild until the icon shows, the
// list holding one drawing of 6 strokes, one of 199,001 and one of 198,000 circles. The icons
// are drawn on a worker thread, and the list's paint shows a placeholder until each comes.
// Goal: the heaviest within twice the light one (drawn in the paint, its icon took more than
// a second).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"
#include "ThreadTime.h"

#include "foundation/XmlFile.h"
#include "ui/QSymbolBrowser.h"
#include "ui/SymbolListItem.h"
#include "ui_QSymbolBrowser.h"

#include <QListWidget>
#include <QToolBox>
#include <benchmark/benchmark.h>

namespace {

QSymbolBrowser* browser = nullptr;
ISymbolManager* symbols = nullptr;
XmlDocument libraries[3];

// A drawing in a box of 1,000 millimetres: light, its outline and diagonals; heavy, 199,000
// lines across it and a diagonal; heaviest, 198,000 circles across it, nearly as many records
// as a design may hold, each of three strokes and far more pixels.
QByteArray library(int weight)
{
    QByteArray records;
    const auto line = [&records](qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
        records += "<DL_LineData x1=\"" + QByteArray::number(x1) + "\" y1=\"" + QByteArray::number(y1) + "\" x2=\""
                   + QByteArray::number(x2) + "\" y2=\"" + QByteArray::number(y2) + "\"/>";
    };
    if (weight == 0) {
        const int corners[][4] = {{0, 0, 1000, 0}, {1000, 0, 1000, 1000}, {1000, 1000, 0, 1000},
                                  {0, 1000, 0, 0}, {0, 0, 1000, 1000}, {0, 1000, 1000, 0}};
        for (const auto& c : corners)
            line(c[0], c[1], c[2], c[3]);
    } else if (weight == 1) {
        for (qint64 k = 0; k < 199000; ++k)
            line(k * 7919 % 1000, 0, (k * 104729 + 500) % 1000, 1000);
        line(0, 0, 1000, 1000);
    }
    QByteArray circles;
    if (weight == 2) {
        for (qint64 k = 0; k < 198000; ++k)
            circles += "<DL_CircleData cx=\"" + QByteArray::number(250 + k * 7919 % 500) + "\" cy=\""
                       + QByteArray::number(250 + k * 104729 % 500) + "\" radius=\"" + QByteArray::number(100 + k % 150)
                       + "\"/>";
    }
    return "<embedSymbols><SymbolDefine title=\"S\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"embed:s.dxf\">"
           + (records.isEmpty() ? QByteArray() : "<lines>" + records + "</lines>")
           + (circles.isEmpty() ? QByteArray() : "<circles>" + circles + "</circles>")
           + "</DxfSymbol></SymbolDefine></embedSymbols>";
}

void FirstShowing(benchmark::State& state)
{
    const XmlDocument& shown = libraries[state.range(0)];
    QListWidget* list = browser->form()->_lstEmbedIcons;
    for (auto _ : state) {
        // A design opened: its drawings are new, and the list is rebuilt.
        symbols->loadEmbedSymbols(shown.root());
        const double start = threadSeconds();
        // Laid out and painted, the icon shown once it comes.
        QApplication::processEvents();
        list->viewport()->grab();
        const auto* item = list->count() == 1 ? static_cast<SymbolListItem*>(list->item(0)) : nullptr;
        if (!item || !item->iconAsked()) {
            state.SkipWithError("the list did not show the drawing");
            break;
        }
        while (!item->hasIcon())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
    }
}

} // namespace

BENCHMARK(FirstShowing)->Arg(2)->Arg(1)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    symbols = &program.services.library;
    for (int weight = 0; weight < 3; ++weight)
        if (!parseXmlBytes(library(weight), libraries[weight]))
            return 1;

    QSymbolBrowser shown;
    shown.form()->toolBox->setCurrentIndex(1);
    shown.resize(328, 463);
    shown.show();
    browser = &shown;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "symbol_icons.first_showing_heaviest_per_light", "FirstShowing/2", "FirstShowing/0",
                    GoalBase::Reference, 2);
    return 0;
}
