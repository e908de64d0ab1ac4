// The zip reader on arbitrary bytes: it must refuse or read, within its limits, never crash.
#include "document/storage/ZipArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ZipArchive archive =
        ZipArchive::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    // An archive is either read whole or refused with a reason.
    if (!archive.entries().empty() && !archive.errorString().isEmpty())
        std::abort();
    qint64 total = 0;
    for (const ZipEntry& entry : archive.entries())
        total += entry.data.size();
    if (total > ZipLimits().maxTotalSize)
        std::abort();
    return 0;
}
