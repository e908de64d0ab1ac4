#pragma once

#include "document/storage/ZipArchive.h"
#include "foundation/Files.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <vector>

// Reads an archive on another thread and ends the test program when reading takes more than
// ten seconds, so that a reader that loops on hostile input fails quickly instead of hanging.
template <class Read>
ZipArchive readWithinTenSeconds(Read read)
{
    auto reading = std::async(std::launch::async, read);
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "reading the archive did not finish within 10 s\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    return reading.get();
}

inline ZipArchive readBytesWithinTenSeconds(const QByteArray& bytes, const ZipLimits& limits = {})
{
    return readWithinTenSeconds([&] { return ZipArchive::fromData(bytes, limits); });
}

inline QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

inline QByteArray zipOf(std::initializer_list<ZipEntry> entries)
{
    ZipArchive archive;
    for (const ZipEntry& entry : entries)
        archive.addEntry(entry.name, entry.data);
    return archive.toData();
}

// A file of hostile input kept with the tests (tests/document/data/hostile).
inline QByteArray hostileFile(const char* name)
{
    return readFileBytes(QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/") + QString::fromLatin1(name));
}

// Reading a saved design back.

inline QByteArray mainXmlOf(const QString& path)
{
    return ZipArchive(path).entryData(QStringLiteral("main.xml"));
}

inline std::vector<QString> entryNames(const QString& path)
{
    std::vector<QString> names;
    const ZipArchive archive(path);
    for (const auto& entry : archive.entries())
        names.push_back(entry.name);
    return names;
}
