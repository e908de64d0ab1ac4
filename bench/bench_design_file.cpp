// Saving and opening a large design against the floor of what its file format costs: the
// same "main.xml" printed by rapidxml and deflated into a zip with minizip (Floor_Save), and
// inflated with minizip and parsed by rapidxml (Floor_Load), in the same run. The design:
// 2,500 rooms of four joined walls, each with a door and a window (10,000 walls, 5,000
// openings), two objects per room (5,000) and a floor area in 1,000 of them.
// Clearing the same design (the New command) is measured against destroying its entities one
// by one in the same order without a document (Floor_Clear).
// Run with --benchmark_repetitions=5 on a busy machine and compare the medians:
// Design_Save / Floor_Save, Design_Load / Floor_Load and Design_Clear / Floor_Clear.

#include "document/home/DocumentRegistration.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/walls/HomeWall.h"
#include "document/contents/HomeWindow.h"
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

constexpr int kRoomsPerRow = 50;
constexpr int kRooms = kRoomsPerRow * kRoomsPerRow; // four walls each
constexpr int kAreas = 1000;
constexpr float kPitch = 4.0f;
constexpr float kRoomSide = 3.5f;
const char* const kSymbolUrls[] = {"/innersymbol/double_bed.dxf", "/innersymbol/desk.dxf"};

ISymbolManager* symbols = nullptr;

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

HomeWall* addWall(const Vector2& p1, const Vector2& p2)
{
    auto* wall = new HomeWall;
    wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : HomeWall::AlongY);
    wall->setPosition1(p1, true);
    wall->setPosition2(p2);
    return wall;
}

// Into the document, or, given a list, only into that list.
void addRoom(int index, std::vector<HomeEntityBase*>* loose = nullptr)
{
    HomeDocument* doc = HomeDocument::current();
    const auto add = [&](HomeEntityBase* entity) {
        if (loose)
            loose->push_back(entity);
        else
            doc->addEntity(entity);
    };
    const Vector2 origin(static_cast<float>(index % kRoomsPerRow) * kPitch,
                         static_cast<float>(index / kRoomsPerRow) * kPitch);
    const Vector2 corners[4] = {origin, origin + Vector2(kRoomSide, 0), origin + Vector2(kRoomSide, kRoomSide),
                                origin + Vector2(0, kRoomSide)};
    HomeWall* walls[4];
    for (int i = 0; i < 4; ++i)
        walls[i] = addWall(corners[i], corners[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i)
        HomeWall::linkWalls(walls[i], 1, walls[(i + 1) % 4], 0);
    auto* door = new HomeDoor;
    door->setPosition(1.0f);
    door->setWidth(0.9f);
    walls[0]->addAttachment(door);
    auto* window = new HomeWindow;
    window->setPosition(1.75f);
    window->setWidth(1.2f);
    walls[2]->addAttachment(window);
    for (HomeWall* wall : walls)
        add(wall);

    for (int i = 0; i < 2; ++i) {
        auto* object = new HomeObject;
        object->setSymbolUrl(QString::fromLatin1(kSymbolUrls[i]));
        object->setPosition3d(Ogre::Vector3(origin.x + 1.0f + i * 1.5f, origin.y + 1.5f, 0));
        object->setRotation(static_cast<float>(index % 4) * 90);
        add(object);
    }

    if (index < kAreas) {
        auto* area = new HomeArea;
        for (int i = 0; i < 4; ++i) {
            auto* point = new HomeAreaPoint;
            point->setPositionSilently(corners[i]);
            area->addPoint(point);
            point->linkToWall(walls[i], 0);
        }
        add(area);
    }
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
