// The generic property editor: selecting another entity of a class already edited only
// rebinds the class's editor (Editor_Rebind), against building that editor's rows afresh
// (Editor_Build, a reference: the work the rebind saves), in the same run. And the thumbnail
// of a 1024 x 1024 PNG texture through the engine started as the program starts it, whose
// guarded codecs check the picture's declared size and decode it with Qt's PNG reader into
// RGBA (Thumbnail_Engine), against its floor: the same file read, decoded by the same reader
// into the same format and scaled alike, without the check and the engine's copies
// (Thumbnail_Floor).
// Goals: the rebind within 0.2 of a build, and the thumbnail within 1.5 times its floor.

#include "CaseTimes.h"
#include "document/home/DocumentRegistration.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/TextureImage.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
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
    for (auto _ : state) {
        const QImage thumbnail = loadTextureImage(texturePath, QSize(64, 64));
        if (thumbnail.size() != QSize(64, 64)) {
            state.SkipWithError("no thumbnail");
            return;
        }
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}
BENCHMARK(Thumbnail_Engine)->Unit(benchmark::kMillisecond);

void Thumbnail_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        QBuffer file;
        file.setData(readFileBytes(texturePath));
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file, "png");
        reader.setDecideFormatFromContent(false);
        const QImage thumbnail = reader.read()
                                     .convertToFormat(QImage::Format_RGBA8888)
                                     .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (thumbnail.isNull()) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}
BENCHMARK(Thumbnail_Floor)->Unit(benchmark::kMillisecond);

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
    // As the program starts it: the root loads the codec plug-ins and guards their codecs.
    RenderEngine::instance();
    QTemporaryDir dir;
    texturePath = writeTexture(dir);
    PropertyManager properties;
    manager = &properties;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "property_editor.rebind_per_build", "Editor_Rebind", "Editor_Build", GoalBase::Reference,
                    0.2);
    reportCaseRatio(times, "property_editor.thumbnail_per_floor", "Thumbnail_Engine", "Thumbnail_Floor", GoalBase::Floor,
                    1.5);
    RenderEngine::resetInstance();
    return 0;
}
