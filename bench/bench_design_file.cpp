// Saving and opening a large design against the floor of what its file format costs: the
// same "main.xml" printed by rapidxml and deflated into a zip with minizip (Floor_Save), and
// inflated with minizip and parsed by rapidxml (Floor_Load), in the same run. The design is
// the large benchmark design (LargeDesign.h).
// Clearing the same design (the New command) is measured against destroying its entities one
// by one in the same order without a document (Floor_Clear).
// Run with --benchmark_repetitions=5 on a busy machine and compare the medians:
// Design_Save / Floor_Save, Design_Load / Floor_Load and Design_Clear / Floor_Clear.

#include "LargeDesign.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "document/storage/ZipArchive.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/WeakRef.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <rapidxml.hpp>
// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using LargeDesign::kAreas;
using LargeDesign::kRooms;

ISymbolManager* symbols = nullptr;

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

void addRoom(int index, std::vector<HomeEntityBase*>* loose = nullptr)
{
    LargeDesign::addRoom(*HomeDocument::current(), index, loose);
}

// What the shell's New does.
void newDesign()
{
    HomeDocument::current()->clear();
    HomeDocument::current()->createDefaults();
    symbols->loadEmbedSymbols(nullptr);
}

void buildDesign()
{
    newDesign();
    for (int i = 0; i < kRooms; ++i)
        addRoom(i);
}

// The archive's "main.xml", as saved.
const std::string& mainXml()
{
    static const std::string text = [] {
        buildDesign();
        if (!HomeDocument::current()->save(path("design.homx")))
            std::abort();
        const QByteArray bytes = ZipArchive(path("design.homx")).entryData(QStringLiteral("main.xml"));
        return bytes.toStdString();
    }();
    return text;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mainXml().size()));
}

void Design_Save(benchmark::State& state)
{
    mainXml();
    for (auto _ : state) {
        if (!HomeDocument::current()->save(path("save.homx")))
            std::abort();
    }
    setBytes(state);
}

void Design_Load(benchmark::State& state)
{
    mainXml();
    for (auto _ : state) {
        state.PauseTiming();
        newDesign();
        state.ResumeTiming();
        if (!HomeDocument::current()->load(path("design.homx")))
            std::abort();
    }
    if (HomeDocument::current()->entities().size() != static_cast<std::size_t>(kRooms * 6 + kAreas))
        std::abort();
    setBytes(state);
}

void Floor_Save(benchmark::State& state)
{
    std::vector<char> buffer(mainXml().begin(), mainXml().end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<rapidxml::parse_default>(buffer.data());
    const QByteArray file = QFile::encodeName(path("floor.zip"));
    for (auto _ : state) {
        std::string text;
        rapidxml::print(std::back_inserter(text), document);
        zipFile zip = zipOpen(file.constData(), APPEND_STATUS_CREATE);
        zip_fileinfo info{};
        zipOpenNewFileInZip(zip, "main.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    }
    setBytes(state);
}

void Floor_Load(benchmark::State& state)
{
    mainXml();
    const QByteArray file = QFile::encodeName(path("design.homx"));
    for (auto _ : state) {
        unzFile zip = unzOpen(file.constData());
        if (!zip || unzLocateFile(zip, "main.xml", 1) != UNZ_OK)
            std::abort();
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        std::vector<char> text(info.uncompressed_size + 1, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, text.data(), static_cast<unsigned>(info.uncompressed_size));
        unzCloseCurrentFile(zip);
        unzClose(zip);
        rapidxml::xml_document<> document;
        document.parse<rapidxml::parse_default>(text.data());
        benchmark::DoNotOptimize(document.first_node());
    }
    setBytes(state);
}

void Design_Clear(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        buildDesign();
        state.ResumeTiming();
        HomeDocument::current()->clear();
        state.PauseTiming();
        HomeDocument::current()->createDefaults();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kRooms * 6 + kAreas));
}

void Floor_Clear(benchmark::State& state)
{
    newDesign();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<HomeEntityBase*> entities;
        for (int i = 0; i < kRooms; ++i)
            addRoom(i, &entities);
        // Destroying one may end another, as in the document.
        const std::vector<WeakRef<HomeEntityBase>> held(entities.begin(), entities.end());
        state.ResumeTiming();
        for (const WeakRef<HomeEntityBase>& entity : held) {
            if (entity)
                entity->destroy();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kRooms * 6 + kAreas));
}

} // namespace

BENCHMARK(Floor_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Clear)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Clear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep freed buffers in the heap, for both sides alike (see bench_zip.cpp).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    QApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    ICommandManager commands;
    I2DSceneManager pickSet;
    ISymbolManager library;
    symbols = &library;
    ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    ServiceRegistry::instance()->registerService(&pickSet, I2DSceneManager::kServiceId);
    ServiceRegistry::instance()->registerService(&library, ISymbolManager::kServiceId);
    HomeDocument::createCurrent();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HomeDocument::current()->clear();
    return 0;
}
