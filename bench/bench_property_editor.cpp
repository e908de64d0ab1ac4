// The generic property editor: selecting another entity of a class already edited only
// rebinds the class's editor (Editor_Rebind), against building that editor's rows afresh
// (Editor_Build, a reference: the work the rebind saves), in the same run. And the thumbnail of
// a 1024 x 1024 PNG texture decoded through the engine's codec (Thumbnail_Engine), against Qt
// decoding and scaling the same bytes itself (Thumbnail_QtFloor).
// Goal: the rebind within 0.2 of a build.

#include "CaseTimes.h"
#include "document/home/DocumentRegistration.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/Files.h"
#include "render/materials/TextureImage.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

PropertyManager* manager = nullptr;
QString texturePath;

void Editor_Build(benchmark::State& state)
{
    RenderMaterial material;
    manager->getPropertyWidget(&material, false); // the metadata, as the rebind side has it
    for (auto _ : state) {
        QCommonPropertyWidget editor;
        editor.buildFromClass(material.classDefinition());
        editor.bindEntity(&material);
        benchmark::DoNotOptimize(editor.rows().data());
    }
}
BENCHMARK(Editor_Build);

void Editor_Rebind(benchmark::State& state)
{
    RenderMaterial first, second;
    manager->getPropertyWidget(&first, false);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(manager->getPropertyWidget(flip ? &second : &first, false));
    }
}
BENCHMARK(Editor_Rebind);

void Thumbnail_Engine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(loadTextureImage(texturePath, QSize(64, 64)).constBits());
}
BENCHMARK(Thumbnail_Engine)->Unit(benchmark::kMillisecond);

void Thumbnail_QtFloor(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image(texturePath, "png");
        benchmark::DoNotOptimize(image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation).constBits());
    }
}
BENCHMARK(Thumbnail_QtFloor)->Unit(benchmark::kMillisecond);

// A picture with detail everywhere, so that neither decoder meets a trivially compressed file.
QString writeTexture(const QTemporaryDir& dir)
{
    QImage image(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
    const QString path = dir.filePath("texture.png");
    image.save(path, "png");
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    Ogre::LogManager log;
    log.createLog("bench-property-editor.log", true, false, true);
    Ogre::Root root("", "", "");
    root.loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
    QTemporaryDir dir;
    texturePath = writeTexture(dir);
    PropertyManager properties;
    manager = &properties;

    benchmark::Initialize(&argc, argv);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "property_editor.rebind_per_build", "Editor_Rebind", "Editor_Build", GoalBase::Reference, 0.2);
    return 0;
}
