// FBX import end to end (read, convert, build the engine meshes, write the ".mesh" files and
// the part list) against assimp reading the same file without post-processing, in the same
// run. The scene: 32 smooth grid meshes of 16,384 triangles each (524,288 in all) with
// coordinates from 0 to 4,000 file units; normals and tangents per corner, UVs through an
// index array, as the FBX SDK writes them. It is written three ways: binary FBX 7.4 with raw
// arrays, binary 7.5 with zlib arrays, and ASCII 7.4.
//
// Each iteration imports the file once with assimp and once with ours, in turns, so that both
// see the same load on a shared machine; the goal per encoding is the ratio of the medians,
// ours / assimp, at most 1 (assimp is a reference: another program doing the same job). The
// zlib arrays, where the two stand near each other, are imported seven times; the raw arrays
// three times and the ASCII file once, where assimp takes about 3 and 22 s and ours a tenth
// of that.

#include "BenchGoal.h"
#include "document/home/DocumentRegistration.h"
#include "exchange/FbxModelConverter.h"
#include "exchange/support/FbxTestScene.h"
#include "foundation/Files.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kMeshes = 32;
constexpr int kColumns = 128;
constexpr int kRows = 64; // 128 x 64 quads: 16,384 triangles a mesh
constexpr double kExtent = 4000;

fbxw::MeshData gridMesh(int index)
{
    fbxw::MeshData mesh;
    fbxw::Layer normals, tangents, uvs;
    uvs.reference = "IndexToDirect";
    const double z = index * kExtent / (kMeshes - 1);
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            mesh.vertices.insert(mesh.vertices.end(), {i * kExtent / kColumns, j * kExtent / kRows, z});
            uvs.direct.insert(uvs.direct.end(), {double(i) / kColumns, double(j) / kRows});
        }
    auto point = [](int i, int j) { return static_cast<std::int64_t>(j * (kColumns + 1) + i); };
    std::vector<std::vector<std::int64_t>> polygons;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            polygons.push_back({point(i, j), point(i + 1, j), point(i + 1, j + 1)});
            polygons.push_back({point(i, j), point(i + 1, j + 1), point(i, j + 1)});
        }
    for (const auto& triangle : polygons)
        for (std::int64_t p : triangle) {
            const double i = static_cast<double>(p % (kColumns + 1));
            const double j = static_cast<double>(p / (kColumns + 1));
            const double nx = std::sin(i * 0.1) * 0.2, ny = std::cos(j * 0.1) * 0.2;
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            normals.direct.insert(normals.direct.end(), {nx / length, ny / length, 1 / length});
            tangents.direct.insert(tangents.direct.end(), {1 / length, 0, -nx / length});
            uvs.index.push_back(p);
        }
    mesh.polygons = fbxw::polygonIndices(polygons);
    mesh.normals = {normals};
    mesh.tangents = {tangents};
    mesh.uvs = {uvs};
    return mesh;
}

struct Encoding
{
    fbxw::Format format;
    const char* goal;
};

const Encoding kEncodings[] = {
    {fbxw::Format::Binary7400, "fbx_import_binary_raw_vs_assimp"},
    {fbxw::Format::Binary7500Zlib, "fbx_import_binary_zlib_vs_assimp"},
    {fbxw::Format::Ascii7400, "fbx_import_ascii_vs_assimp"},
};

QString benchFile(fbxw::Format format)
{
    static QTemporaryDir dir;
    static std::map<fbxw::Format, QString> paths;
    QString& path = paths[format];
    if (path.isEmpty()) {
        fbxw::TestScene scene;
        for (int m = 0; m < kMeshes; ++m)
            scene.addModel("Grid " + std::to_string(m), scene.addMesh(gridMesh(m)));
        path = dir.filePath(QStringLiteral("grid_%1.fbx").arg(static_cast<int>(format)));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(scene.file(format)) <= 0)
            std::abort();
    }
    return path;
}

double importWithAssimp(const QByteArray& path)
{
    const auto start = std::chrono::steady_clock::now();
    {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.constData(), 0);
        if (!scene || scene->mNumMeshes != kMeshes)
            std::abort();
        benchmark::DoNotOptimize(scene);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double importWithOurs(const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<FbxModelConverter::MeshFile> files;
        FbxModelConverter converter;
        const QByteArray partList = converter.importFile(path, files);
        if (files.size() != kMeshes || !converter.warnings.isEmpty())
            std::abort();
        benchmark::DoNotOptimize(partList.data());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The time reported is ours; assimp's and the ratio are counters.
void Fbx_ImportAgainstAssimp(benchmark::State& state)
{
    const Encoding& encoding = kEncodings[state.range(0)];
    const QString path = benchFile(encoding.format);
    const QByteArray encodedPath = QFile::encodeName(path);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            theirs.push_back(importWithAssimp(encodedPath));
            ours.push_back(importWithOurs(path));
        } else {
            ours.push_back(importWithOurs(path));
            theirs.push_back(importWithAssimp(encodedPath));
        }
        state.SetIterationTime(ours.back() / 1000);
    }
    const double ratio = median(ours) / median(theirs);
    state.SetLabel(fbxw::formatName(encoding.format));
    state.counters["ours_ms"] = median(ours);
    state.counters["assimp_ms"] = median(theirs);
    state.counters["ratio"] = ratio;
    reportGoalAtMost(encoding.goal, GoalBase::Reference, ratio, 1.0);
}

} // namespace

BENCHMARK(Fbx_ImportAgainstAssimp)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Fbx_ImportAgainstAssimp)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Fbx_ImportAgainstAssimp)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    auto log = std::make_unique<Ogre::LogManager>();
    log->createLog("bench-fbx.log", true, false, true);
    auto root = std::make_unique<Ogre::Root>("", "", "");
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    root.reset();
    return 0;
}
