// ZipArchive against minizip driven directly (file I/O, deflate at the default level), writing
// and reading the same 50 MB: half XML-like text, half incompressible bytes. minizip is another
// program's way of the same work, a reference. Goals: each direction within 1.2 times minizip.
// Each case makes its data and writes its file once before it is timed, so no case carries
// work of another's and the order they run in does not matter.
#include "CaseTimes.h"
#include "document/storage/ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <random>
#include <vector>

namespace {

constexpr int HalfSize = 25 * 1000 * 1000;
constexpr int BinaryEntries = 5;

std::vector<ZipEntry> makeEntries()
{
    std::vector<ZipEntry> entries;
    QByteArray xml;
    xml.reserve(HalfSize + 200);
    for (int i = 0; xml.size() < HalfSize; ++i)
        xml += QByteArray("<HomeWall id=\"") + QByteArray::number(i) + "\" x=\"" + QByteArray::number(i * 37 % 9000)
            + "\" y=\"" + QByteArray::number(i * 91 % 7000) + "\" thickness=\"240\" height=\"2800\"/>\n";
    xml.resize(HalfSize);
    entries.push_back({"main.xml", xml});

    std::mt19937 random(42);
    for (int e = 0; e < BinaryEntries; ++e) {
        QByteArray bytes(HalfSize / BinaryEntries, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xff);
        entries.push_back({QString("embed/%1.png").arg(e), bytes});
    }
    return entries;
}

const std::vector<ZipEntry>& entries()
{
    static const std::vector<ZipEntry> made = makeEntries();
    return made;
}

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * 2 * HalfSize);
}

void writeWithMinizip(const QString& file)
{
    zipFile zip = zipOpen(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    bool written = zip != nullptr;
    for (const ZipEntry& entry : entries()) {
        zip_fileinfo info {};
        written = written
            && zipOpenNewFileInZip(zip, entry.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK
            && zipWriteInFileInZip(zip, entry.data.constData(), static_cast<unsigned>(entry.data.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    if (zipClose(zip, nullptr) != ZIP_OK || !written)
        std::abort();
}

void writeWithZipArchive(const QString& file)
{
    ZipArchive archive;
    for (const ZipEntry& entry : entries())
        archive.addEntry(entry.name, entry.data);
    if (!archive.save(file))
        std::abort();
}

// The entries as minizip reads them back, each checked as ZipArchive checks its own: the whole
// declared size inflated and the CRC found right (at the entry's close). Empty on a failure.
std::vector<ZipEntry> readWithMinizip(const QString& file)
{
    std::vector<ZipEntry> read;
    unzFile zip = unzOpen(QFile::encodeName(file).constData());
    if (!zip)
        return {};
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[256];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray data(static_cast<int>(info.uncompressed_size), '\0');
        const int got = unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size()));
        if (unzCloseCurrentFile(zip) != UNZ_OK || got != data.size())
            break;
        read.push_back({QString::fromUtf8(name), data});
    }
    unzClose(zip);
    return status == UNZ_END_OF_LIST_OF_FILE ? read : std::vector<ZipEntry>();
}

void BM_WriteMinizip(benchmark::State& state)
{
    writeWithMinizip(path("minizip.zip"));
    for (auto _ : state)
        writeWithMinizip(path("minizip.zip"));
    setBytes(state);
}

void BM_WriteZipArchive(benchmark::State& state)
{
    writeWithZipArchive(path("ziparchive.zip"));
    for (auto _ : state)
        writeWithZipArchive(path("ziparchive.zip"));
    setBytes(state);
}

void BM_ReadMinizip(benchmark::State& state)
{
    writeWithMinizip(path("minizip.zip"));
    for (auto _ : state) {
        const std::vector<ZipEntry> read = readWithMinizip(path("minizip.zip"));
        if (read.size() != entries().size())
            std::abort();
        benchmark::DoNotOptimize(read.data());
    }
    // What was read is what was written, checked once outside the timing.
    const std::vector<ZipEntry> read = readWithMinizip(path("minizip.zip"));
    for (size_t i = 0; i < read.size(); ++i) {
        if (read[i].name != entries()[i].name || read[i].data != entries()[i].data)
            state.SkipWithError("minizip read back other bytes than were written");
    }
    setBytes(state);
}

void BM_ReadZipArchive(benchmark::State& state)
{
    writeWithZipArchive(path("ziparchive.zip"));
    for (auto _ : state) {
        ZipArchive archive(path("ziparchive.zip"));
        if (archive.entries().size() != entries().size())
            std::abort();
        benchmark::DoNotOptimize(archive.entries().data());
    }
    const ZipArchive archive(path("ziparchive.zip"));
    for (const ZipEntry& entry : entries()) {
        if (archive.entryData(entry.name) != entry.data)
            state.SkipWithError("ZipArchive read back other bytes than were written");
    }
    setBytes(state);
}

} // namespace

BENCHMARK(BM_WriteMinizip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteZipArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinizip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadZipArchive)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    initializeInTurns(&argc, argv, 9);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    // minizip is another program's way of the same work: a reference.
    reportCaseRatio(times, "zip.write_per_minizip", "BM_WriteZipArchive", "BM_WriteMinizip", GoalBase::Reference, 1.2);
    reportCaseRatio(times, "zip.read_per_minizip", "BM_ReadZipArchive", "BM_ReadMinizip", GoalBase::Reference, 1.2);
}
