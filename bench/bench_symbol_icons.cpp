// The symbol browser's imported list shown for the first time, as a design's drawings come
// into it: how long the GUI thread is held, by the wall clock, from the list's rebuild until
// the icon shows, the list holding one drawing of 198,000 circles (594,000 strokes). The icons
// are drawn on a worker thread, and the list's paint shows a placeholder until each comes.
// The reference is the drawing of that icon, which the list's paint did before.
// Goal: the GUI thread held within a fiftieth of the drawing (drawn in the paint, it took more
// than a second).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"

#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/XmlFile.h"
#include "ui/QSymbolBrowser.h"
#include "ui/SymbolListItem.h"
#include "ui_QSymbolBrowser.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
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

// The wall time the GUI thread spends outside its event loop's wait: its steps, whether they
// work or wait on another thread.
class HeldTime {
public:
    HeldTime()
    {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &m_receiver, [this] { m_held += held(); });
        // Told also as each turn of the loop begins, unblocked.
        QObject::connect(loop, &QAbstractEventDispatcher::awake, &m_receiver, [this] {
            if (!m_clock.isValid())
                m_clock.start();
        });
        m_clock.start();
    }
    double seconds() { return (m_held + held()) * 1e-9; }

private:
    qint64 held()
    {
        const qint64 since = m_clock.isValid() ? m_clock.nsecsElapsed() : 0;
        m_clock.invalidate();
        return since;
    }

    QObject m_receiver;
    QElapsedTimer m_clock;
    qint64 m_held = 0;
};

void FirstShowing(benchmark::State& state)
{
    QListWidget* list = browser->form()->_lstEmbedIcons;
    for (auto _ : state) {
        // A design opened: its drawings are new, and the list is rebuilt, which the reading
        // of the drawings has done and the held time begins with.
        symbols->loadEmbedSymbols(library.root());
        HeldTime held;
        browser->reloadEmbedSymbols();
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
        state.SetIterationTime(held.seconds());
    }
}

// The same icon drawn on the GUI thread, as the list's paint drew it.
void Drawing(benchmark::State& state)
{
    for (auto _ : state) {
        symbols->loadEmbedSymbols(library.root());
        const SymbolDefine* define = symbols->symbols().back();
        QElapsedTimer clock;
        clock.start();
        QImage icon(SymbolListItem::kIconSize, SymbolListItem::kIconSize, QImage::Format_RGB32);
        icon.fill(QColor(48, 48, 48));
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        DxfSymbol::paintIcon(&painter, define->symbol()->geometry(), SymbolListItem::kIconSize, 6, define->iconScale());
        painter.end();
        state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
        benchmark::DoNotOptimize(icon.constBits());
    }
}

} // namespace

BENCHMARK(FirstShowing)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Drawing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
