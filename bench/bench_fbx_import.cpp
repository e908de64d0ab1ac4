// FBX import end to end (read, convert, build the engine meshes, write the ".mesh" files and
// the part list) against assimp reading the same file without post-processing, in the same
// run. The file: binary FBX 7.5 with zlib arrays, 64 smooth grid meshes of 16,384 triangles
// each (1,048,576 in all) with coordinates from 0 to 4,000 file units; normals and tangents
// per corner, UVs through an index array, as the FBX SDK writes them.
// Run with --benchmark_repetitions=5 on a busy machine and compare the medians:
// Fbx_ImportFile / Assimp_ReadFile.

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

#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kMeshes = 64;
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

const QString& benchFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        fbxw::TestScene scene;
        for (int m = 0; m < kMeshes; ++m)
            scene.addModel("Grid " + std::to_string(m), scene.addMesh(gridMesh(m)));
        const QString file = dir.filePath("grid.fbx");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(scene.file(fbxw::Format::Binary7500Zlib)) <= 0)
            std::abort();
        return file;
    }();
    return path;
}

void Fbx_ImportFile(benchmark::State& state)
{
    const QString& path = benchFile();
    for (auto _ : state) {
        std::vector<FbxModelConverter::MeshFile> files;
        FbxModelConverter converter;
        const QByteArray partList = converter.importFile(path, files);
        if (files.size() != kMeshes || !converter.warnings.isEmpty())
            std::abort();
        benchmark::DoNotOptimize(partList.data());
    }
}

void Assimp_ReadFile(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(benchFile());
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.constData(), 0);
        if (!scene || scene->mNumMeshes != kMeshes)
            std::abort();
        benchmark::DoNotOptimize(scene);
    }
}

} // namespace

BENCHMARK(Assimp_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(Fbx_ImportFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Keep freed buffers in the heap, for both sides alike (see bench_zip.cpp).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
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
