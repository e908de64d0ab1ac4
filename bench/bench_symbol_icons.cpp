// The symbol browser's imported list shown for the first time, as a design's drawings come
// into it: the GUI thread's processor time from the list's rebuild until the icon shows, the
// list holding one drawing of 198,000 circles (594,000 strokes). The icons are drawn on a
// worker thread, and the list's paint shows a placeholder until each comes. The reference is
// the drawing of that icon, which the list's paint did before.
// Goal: the first showing within a fiftieth of the drawing (drawn in the paint, it took more than
// a second).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"
#include "ThreadTime.h"

#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/XmlFile.h"
#include "ui/QSymbolBrowser.h"
#include "ui/SymbolListItem.h"
#include "ui_QSymbolBrowser.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QToolBox>
#include <benchmark/benchmark.h>

namespace {

QSymbolBrowser* browser = nullptr;
ISymbolManager* symbols = nullptr;
XmlDocument library;

// 198,000 circles across a box of a metre, nearly as many records as a design may hold.
QByteArray circles()
{
    QByteArray records;
    for (qint64 k = 0; k < 198000; ++k)
        records += "<DL_CircleData cx=\"" + QByteArray::number(250 + k * 7919 % 500) + "\" cy=\""
                   + QByteArray::number(250 + k * 104729 % 500) + "\" radius=\"" + QByteArray::number(100 + k % 150)
                   + "\"/>";
    return "<embedSymbols><SymbolDefine title=\"S\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"embed:s.dxf\"><circles>"
           + records + "</circles></DxfSymbol></SymbolDefine></embedSymbols>";
}

void FirstShowing(benchmark::State& state)
{
    QListWidget* list = browser->form()->_lstEmbedIcons;
    for (auto _ : state) {
        // A design opened: its drawings are new, and the list is rebuilt.
        symbols->loadEmbedSymbols(library.root());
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

// The same icon drawn on the GUI thread, as the list's paint drew it.
void Drawing(benchmark::State& state)
{
    for (auto _ : state) {
        symbols->loadEmbedSymbols(library.root());
        const SymbolDefine* define = symbols->symbols().back();
        const double start = threadSeconds();
        QImage icon(SymbolListItem::kIconSize, SymbolListItem::kIconSize, QImage::Format_RGB32);
        icon.fill(QColor(48, 48, 48));
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        DxfSymbol::paintIcon(&painter, define->symbol()->geometry(), SymbolListItem::kIconSize, 6, define->iconScale());
        painter.end();
        state.SetIterationTime(threadSeconds() - start);
        benchmark::DoNotOptimize(icon.constBits());
    }
}

} // namespace

BENCHMARK(FirstShowing)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Drawing)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    symbols = &program.services.library;
    if (!parseXmlBytes(circles(), library))
        return 1;

    QSymbolBrowser shown;
    shown.form()->toolBox->setCurrentIndex(1);
    shown.resize(328, 463);
    shown.show();
    browser = &shown;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "symbol_icons.first_showing_per_drawing", "FirstShowing", "Drawing", GoalBase::Reference, 0.02);
    return 0;
}
