// The design loader on arbitrary "main.xml" text, saved again after loading.
#include "document/home/HomeDocument.h"
#include "document/storage/ZipArchive.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZipArchive archive;
    archive.addEntry(QStringLiteral("main.xml"),
                     QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    const QByteArray zip = archive.toData();
    const QString path = writeScratchFile(reinterpret_cast<const std::uint8_t*>(zip.constData()),
                                          static_cast<std::size_t>(zip.size()), "homx");
    newDesign();
    if (HomeDocument::current()->load(path))
        HomeDocument::current()->save(path);
    newDesign();
    return 0;
}
