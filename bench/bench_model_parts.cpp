// A furniture object whose custom model has many parts, each of its own name: building its 3D
// object makes an engine entity, a node and a material per part, and finds each part's material
// by the part's name among the entity's. Parts: the build of a model of 1,000 and of 20,000
// parts, per part (processor time of the thread, medians over all builds; the two sizes run
// five times each, in turns, so that both meet the same heap and the same load of a shared
// machine). Goal: per part, 20,000 parts within
// 1.5 times 1,000 parts, a build in time linear in the parts (finding each part's material
// by a search of those made before grows with the parts, quadratic in all). The teardown per
// part is printed as well.
// Run under xvfb-run: materials and their programs need the GL render system.

#include "BenchGoal.h"
#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "ThreadTime.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeObject.h"
#include "document/home/DocumentRegistration.h"
#include "document/storage/EmbedFile.h"
#include "render/meshes/MeshVertexLayout.h"
#include "scene3d/objects/HomeObject3dObject.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgrePass.h>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Each build's and teardown's seconds, by the parts of its model, over all runs of the case.
struct Figures
{
    std::vector<double> buildSeconds;
    std::vector<double> teardownSeconds;
};
std::map<int, Figures> s_parts;

// The ".mesh" bytes of one quad, as an import stores a part's mesh.
QByteArray quadMesh()
{
    std::vector<MeshVertex> v(4);
    const float p[4][3] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}, {0.1f, 0, 0.1f}};
    for (int i = 0; i < 4; ++i) {
        std::copy(p[i], p[i] + 3, v[i].position);
        v[i].normal[1] = -1;
    }
    Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("bench_part_quad", v, {0, 1, 2, 1, 3, 2});
    QTemporaryDir dir;
    const QString file = dir.filePath("quad.mesh");
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.toStdString());
    Ogre::MeshManager::getSingleton().remove(mesh);
    return readFileBytes(file);
}

// The embedded part list of a model of `count` parts named "part<i>", side by side, all of the
// one embedded mesh.
QString partList(const QString& mesh, int count)
{
    std::vector<FbxObjectEntity*> parts;
    for (int i = 0; i < count; ++i) {
        auto* part = new FbxObjectEntity;
        part->setRefMesh(mesh);
        part->setObjectName(QStringLiteral("part%1").arg(i));
        part->setPlacement(Ogre::Vector3(0.2f * float(i % 100), 0.2f * float(i / 100), 0), Ogre::Vector3::ZERO,
                           Ogre::Vector3(1, 1, 1));
        parts.push_back(part);
    }
    const QByteArray bytes = partListBytes(parts);
    destroyParts(parts);
    return EmbedFileManager::instance().addFile(bytes, kPartListExtension);
}

QString s_mesh;

void Parts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString model = partList(s_mesh, count);
    std::vector<double> builds;
    std::vector<double> teardowns;
    for (auto _ : state) {
        auto* entity = new HomeObject;
        entity->setCustomModel(model, nullptr);
        ObjectBase3d* object = ObjectBase3d::create(entity);
        const double started = threadSeconds();
        object->initialise();
        const double build = threadSeconds() - started;
        if (object->entities().size() != static_cast<size_t>(count) || entity->getMaterials().size() != size_t(count)) {
            state.SkipWithError("the model was not built part by part");
            entity->destroy();
            return;
        }
        const double ending = threadSeconds();
        // The object ends with its entity; the engine gives up the part materials' passes on
        // the next frame.
        entity->destroy();
        Ogre::Pass::processPendingPassUpdates();
        const double teardown = threadSeconds() - ending;
        builds.push_back(build);
        teardowns.push_back(teardown);
        state.SetIterationTime(build);
    }
    Figures& figures = s_parts[count];
    figures.buildSeconds.insert(figures.buildSeconds.end(), builds.begin(), builds.end());
    figures.teardownSeconds.insert(figures.teardownSeconds.end(), teardowns.begin(), teardowns.end());
    state.counters["build_us_per_part"] = median(builds) * 1e6 / count;
    state.counters["teardown_us_per_part"] = median(teardowns) * 1e6 / count;
}

void reportGoals()
{
    if (!s_parts.count(1000) || !s_parts.count(20000))
        return;
    const Figures& small = s_parts[1000];
    const Figures& large = s_parts[20000];
    reportGoalAtMost("model_parts_build_per_part_20000_over_1000", GoalBase::Reference,
                     (median(large.buildSeconds) / 20000) / (median(small.buildSeconds) / 1000), 1.5);
    std::printf("teardown per part, 20000 parts / 1000 parts = %.2f\n",
                (median(large.teardownSeconds) / 20000) / (median(small.teardownSeconds) / 1000));
}

} // namespace

// Fixed iteration counts: each iteration builds and ends a whole model.
BENCHMARK(Parts)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Parts)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    HomeObject3dObject::registerCreator();
    initializeInTurns(&argc, argv, 5);
    s_mesh = EmbedFileManager::instance().addFile(quadMesh(), kMeshExtension);
    benchmark::RunSpecifiedBenchmarks();
    reportGoals();
    EmbedFileManager::instance().clear();
    return 0;
}
