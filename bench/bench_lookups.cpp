// What the open and the close look up once for each entity or entry, measured per item at two
// sizes in turns in one process (the processor time of the step itself, the design's file read
// and checked before it, the document emptied after it):
// - Open_LayeredPillars/N: a design of N child layers and N pillars on the last of them opened
//   into the document: each pillar finds its layer as it joins.
// - Open_SymbolObjects/N: a design of N embedded symbols and N objects drawn with the last of
//   them opened: each object finds its drawing as it is read.
// - Load_EmbeddedFiles/N: the N embedded files of a design's archive registered and mirrored,
//   each checked against the files registered before it.
// - Release_References/N: N references to one embedded file, as N materials naming one picture
//   hold it, released in the order they were taken, as a design's objects end when it closes.
// - Close_DeletedPillars/N: a design of N pillars and N more deleted in one step of its history,
//   emptied as New and Open empty it: the step ends each pillar it deleted as the history goes.
//   Close_Pillars/N: the same with the 2N pillars kept.
// - Show_Layers/N: the layer manager of a design of N child layers of one layer, shown, that
//   layer hidden and shown again: each layer's eye changes in its row.
// Goals: an item costs at most twice as much among ten times as many as among the fewer (a
// search of the layers, the symbols, the files or the references before each, or each eye
// placing its row below all the rows above it, made it about ten times dearer; a larger table alone, its memory further from the processor, costs up to a half
// more); a deleted pillar costs the close at most twice a kept one among 40,000, its step of the
// history ending with it (a search of the design's entities for each made it four times).

#include "CaseTimes.h"
#include "DesignServices.h"
#include "ThreadTime.h"

#include "document/contents/HomePillar.h"
#include "document/home/DesignFile.h"
#include "document/home/HomeDesignLayer.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/EmbedFileMirror.h"
#include "document/storage/ZipArchive.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/MultipleCommand.h"
#include "ui/QLayerManager.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFew = 2000;
constexpr int kMany = 20000;

QString path(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

QString writeDesign(const QString& name, const QByteArray& entities, const QByteArray& embedSymbols,
                    const QByteArray& layers)
{
    const QString file = path(name);
    ZipArchive archive;
    archive.addEntry("main.xml", "<HomeDocument docVersion=\"2.0\"><entities>" + entities + "</entities><embedSymbols>"
                                     + embedSymbols + "</embedSymbols><envs/><layers>" + layers
                                     + "</layers></HomeDocument>");
    if (!archive.save(file))
        std::abort();
    return file;
}

QByteArray pillars(int n, int layerId)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += "<HomePillar saveId=\"" + QByteArray::number(i + 1) + "\" position=\"" + QByteArray::number(i % 200)
                + ".5," + QByteArray::number(i / 200) + ".5\" layerId=\"" + QByteArray::number(layerId) + "\"/>";
    return text;
}

QString layeredPillars(int n)
{
    QByteArray layers;
    for (int i = 0; i < n; ++i)
        layers += "<HomeDesignLayer id=\"" + QByteArray::number(101 + i) + "\" title=\"L\"/>";
    return writeDesign(QStringLiteral("layers_%1.homx").arg(n), pillars(n, 100 + n), {},
                       "<HomeDesignLayer id=\"100\"><children>" + layers + "</children></HomeDesignLayer>");
}

QString symbolObjects(int n)
{
    QByteArray symbols;
    for (int i = 0; i < n; ++i)
        symbols += "<SymbolDefine title=\"s\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"embed:s" + QByteArray::number(i)
                   + ".dxf\"><lines><DL_LineData x1=\"0\" y1=\"0\" x2=\"100\" y2=\"50\"/></lines></DxfSymbol>"
                     "</SymbolDefine>";
    const QByteArray last = "embed:s" + QByteArray::number(n - 1) + ".dxf";
    QByteArray objects;
    for (int i = 0; i < n; ++i)
        objects += "<HomeObject saveId=\"" + QByteArray::number(i + 1) + "\" symbolUrl=\"" + last + "\" position=\""
                   + QByteArray::number(i % 200 * 2) + "," + QByteArray::number(i / 200 * 2) + ",0\"/>";
    return writeDesign(QStringLiteral("symbols_%1.homx").arg(n), objects, symbols, {});
}

// What New leaves: the document with its defaults and no embedded symbols.
void emptyDocument()
{
    HomeDocument::current()->clear();
    HomeDocument::current()->createDefaults();
    ISymbolManager::service()->loadEmbedSymbols(nullptr);
}

void openDesign(benchmark::State& state, const QString& file)
{
    for (auto _ : state) {
        const DesignFile design(file);
        const double start = threadSeconds();
        if (!HomeDocument::current()->load(const_cast<DesignFile&>(design)))
            std::abort();
        state.SetIterationTime(threadSeconds() - start);
        emptyDocument();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Open_LayeredPillars(benchmark::State& state)
{
    openDesign(state, layeredPillars(int(state.range(0))));
}

void Open_SymbolObjects(benchmark::State& state)
{
    openDesign(state, symbolObjects(int(state.range(0))));
}

// Stands in for the engine's copy, which keeps the files as the engine's does.
struct KeptMirror : IEmbedFileMirror {
    QHash<QString, QByteArray> files;
    void reserve(std::size_t count) override { files.reserve(int(count)); }
    void appendFile(const QString& name, const QByteArray& bytes) override
    {
        if (!files.contains(name))
            files.insert(name, bytes);
    }
    void removeFile(const QString& name) override { files.remove(name); }
    void clear() override { files.clear(); }
};

void Load_EmbeddedFiles(benchmark::State& state)
{
    ZipArchive archive;
    for (int i = 0; i < state.range(0); ++i) {
        const QByteArray bytes = QByteArray::number(i);
        archive.addEntry(QString::fromLatin1(EmbedFileManager::kEntryPrefix) + embedFileName(bytes, QStringLiteral("png")),
                         bytes);
    }
    const ZipArchive read = ZipArchive::fromData(archive.toData());
    KeptMirror mirror;
    setEmbedFileMirror(&mirror);
    for (auto _ : state) {
        const double start = threadSeconds();
        EmbedFileManager::instance().loadFromZip(read);
        state.SetIterationTime(threadSeconds() - start);
        EmbedFileManager::instance().clear();
    }
    setEmbedFileMirror(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Release_References(benchmark::State& state)
{
    EmbedFile* file = EmbedFileManager::instance().findFile(EmbedFileManager::instance().addFile("picture", "png"));
    std::vector<std::shared_ptr<EmbedFileRef>> references(std::size_t(state.range(0)));
    for (auto _ : state) {
        for (auto& reference : references)
            reference = file->createRef();
        const double start = threadSeconds();
        for (auto& reference : references)
            reference.reset();
        state.SetIterationTime(threadSeconds() - start);
    }
    EmbedFileManager::instance().clear();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void closePillars(benchmark::State& state, bool deleteHalf)
{
    HomeDocument* document = HomeDocument::current();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            document->addEntity(new HomePillar);
        auto* step = new MultipleCommand;
        for (int i = 0; i < state.range(0); ++i) {
            auto* pillar = new HomePillar;
            document->addEntity(pillar);
            if (deleteHalf) {
                pillar->setAlive(false);
                step->add(new CreateEntityCommand(pillar, true));
            }
        }
        ICommandManager::service()->push(step);
        const double start = threadSeconds();
        emptyDocument();
        state.SetIterationTime(threadSeconds() - start);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void Close_DeletedPillars(benchmark::State& state)
{
    closePillars(state, true);
}

void Close_Pillars(benchmark::State& state)
{
    closePillars(state, false);
}

void Show_Layers(benchmark::State& state)
{
    emptyDocument();
    HomeDesignLayer* parent = HomeDocument::current()->findLayer(100);
    for (int i = 0; i < state.range(0); ++i)
        parent->createChild();
    QLayerManager manager;
    manager.resize(339, 517);
    manager.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const double start = threadSeconds();
        parent->setVisible(false, false);
        parent->setVisible(true, false);
        QApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
    }
    emptyDocument();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(Open_LayeredPillars)->Arg(kFew)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Open_SymbolObjects)->Arg(kFew)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load_EmbeddedFiles)->Arg(kFew)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Release_References)->Arg(kFew * 10)->Arg(kMany * 10)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Show_Layers)->Arg(kFew)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Close_DeletedPillars)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Close_Pillars)->Arg(kMany)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DesignServices services;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    const auto perItem = [&](const char* goal, const std::string& name, int few, int many) {
        const auto small = times.find(name + "/" + std::to_string(few));
        const auto large = times.find(name + "/" + std::to_string(many));
        if (small != times.end() && large != times.end())
            reportGoalAtMost(goal, GoalBase::Reference, (large->second / many) / (small->second / few), 2);
    };
    perItem("lookups.layer_per_pillar_20000_per_2000", "Open_LayeredPillars", kFew, kMany);
    perItem("lookups.symbol_per_object_20000_per_2000", "Open_SymbolObjects", kFew, kMany);
    perItem("lookups.embedded_file_20000_per_2000", "Load_EmbeddedFiles", kFew, kMany);
    perItem("lookups.reference_release_200000_per_20000", "Release_References", kFew * 10, kMany * 10);
    perItem("lookups.layer_eye_20000_per_2000", "Show_Layers", kFew, kMany);
    const std::string many = "/" + std::to_string(kMany);
    reportCaseRatio(times, "lookups.deleted_per_kept_pillar_close", "Close_DeletedPillars" + many, "Close_Pillars" + many,
                    GoalBase::Reference, 2);
    return 0;
}
