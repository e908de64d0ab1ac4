#include "fuzz/FuzzSupport.h"

#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <unistd.h>

namespace {

ICommandManager* commands = nullptr;
I2DSceneManager* pickSet = nullptr;
ISymbolManager* symbols = nullptr;

} // namespace

void startFuzzProgram()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    // The font configuration is read with the first painter or text laid out: under the
    // sanitizers that takes seconds, which would be charged to the first input's time limit.
    QFontDatabase().families();
    (void)QFontMetrics(QGuiApplication::font()).height();
    initAppDir();
    registerDocumentClasses();
    commands = new ICommandManager;
    pickSet = new I2DSceneManager;
    symbols = new ISymbolManager;
    ServiceRegistry::instance()->registerService(commands, ICommandManager::serviceId);
    ServiceRegistry::instance()->registerService(pickSet, I2DSceneManager::kServiceId);
    ServiceRegistry::instance()->registerService(symbols, ISymbolManager::kServiceId);
    HomeDocument::createCurrent();
}

QString scratchPath(const char* extension)
{
    return QDir::temp().filePath(
        QStringLiteral("homedesign-fuzz-%1.%2").arg(getpid()).arg(QString::fromLatin1(extension)));
}

QString writeScratchFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    const QString path = scratchPath(extension);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    return path;
}

QString writeScratchDesign(const std::uint8_t* data, std::size_t size)
{
    ZipArchive archive;
    archive.addEntry(QStringLiteral("main.xml"),
                     QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    const QByteArray zip = archive.toData();
    return writeScratchFile(reinterpret_cast<const std::uint8_t*>(zip.constData()),
                            static_cast<std::size_t>(zip.size()), "homx");
}

void newDesign()
{
    HomeDocument::current()->clear();
    HomeDocument::current()->createDefaults();
    symbols->loadEmbedSymbols(nullptr);
    // The program's tick, which ends what the clear retired (its teardown, kept until then
    // because it may be retired from within one of its own slices).
    DeferredCallQueue::run();
}
