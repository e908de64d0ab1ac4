// A model file may make the import keep no more than a bounded multiple of its size: counts
// and lengths are checked against the bytes that must hold them, and what is kept is counted
// as kept (bool and 32-bit arrays widened) before it is allocated. Each case is imported in a
// child process whose peak memory must stay within that bound plus the mapped file.
#include "exchange/support/FbxImportFixture.h"

#include "exchange/fbx/FbxElement.h"
#include "support/ChildProcess.h"

#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace fbxw;

namespace {

const QByteArray kHeader7500("Kaydara FBX Binary  \0\x1a\0\x4c\x1d\0\0", 27);
constexpr int kRecordHeader7500 = 25;

QByteArray record7500(quint64 end, quint64 propertyCount, quint64 propertyBytes, const QByteArray& name)
{
    QByteArray out;
    for (const quint64 field : {end, propertyCount, propertyBytes})
        out.append(reinterpret_cast<const char*>(&field), sizeof field); // little-endian, as FBX
    out.append(static_cast<char>(name.size()));
    return out + name;
}

// A file of one top-level record holding these property bytes, then the list's zero record.
QByteArray oneRecordFile(quint64 propertyCount, const QByteArray& properties)
{
    const QByteArray name("P");
    const quint64 end = kHeader7500.size() + kRecordHeader7500 + name.size() + properties.size();
    return kHeader7500 + record7500(end, propertyCount, properties.size(), name) + properties +
           QByteArray(kRecordHeader7500, '\0');
}

// A bool array of `count` zeros, zlib-compressed: about a thousandth of its size in the file,
// eight bytes a value once read.
QByteArray boolArrayFile(quint32 count)
{
    const QByteArray packed = qCompress(QByteArray(static_cast<int>(count), '\0'), 9).mid(4); // without Qt's size
    QByteArray property("b");
    for (const quint32 field : {count, quint32(1), static_cast<quint32>(packed.size())})
        property.append(reinterpret_cast<const char*>(&field), sizeof field);
    return oneRecordFile(1, property + packed);
}

// A record declaring as many properties as it has bytes, none of them valid.
QByteArray propertyCountFile(int bytes)
{
    return oneRecordFile(static_cast<quint64>(bytes), QByteArray(bytes, '?'));
}

// A record of valid one-byte properties, two bytes each in the file.
QByteArray byteScalarsFile(int bytes)
{
    return oneRecordFile(static_cast<quint64>(bytes / 2), QByteArray("C\x01").repeated(bytes / 2));
}

// A text file of one element with a value for every two characters.
QByteArray asciiScalarsFile(int bytes)
{
    const QByteArray head("; FBX 7.4.0 project file\nFBXHeaderExtension: { FBXVersion: 7400 }\nObjects: {\n P: ");
    return head + QByteArray("1,").repeated(bytes / 2) + "1\n}\n";
}

// A mesh whose UV layers are six arrays of 6 MiB of zeros each, compressed: each alone is
// within reach, together they pass the limit.
QByteArray zeroLayersFile()
{
    const std::vector<double> zeros((6u << 20) / sizeof(double), 0.0);
    MeshData mesh = triangleMesh();
    for (int i = 0; i < 6; ++i)
        mesh.uvs.push_back(Layer{"ByPolygonVertex", "Direct", zeros, {}, true, i + 1});
    TestScene scene;
    scene.addModel("Zeros", scene.addMesh(mesh));
    return scene.file(Format::Binary7500Zlib);
}

struct MemoryCase
{
    const char* reason;
    std::function<QByteArray()> bytes;
};

const std::vector<MemoryCase>& memoryCases()
{
    static const std::vector<MemoryCase> cases{
        {"bool array of 2^24 zeros compressed into 16 KB", [] { return boolArrayFile(1u << 24); }},
        {"4 MiB record declaring a property per byte", [] { return propertyCountFile(4 << 20); }},
        {"4 MiB record of two-byte properties", [] { return byteScalarsFile(4 << 20); }},
        {"4 MiB text element of one-character values", [] { return asciiScalarsFile(4 << 20); }},
        {"six compressed layers of 6 MiB of zeros", zeroLayersFile},
    };
    return cases;
}

} // namespace

class FbxMemoryBoundTest : public FbxImportFixture
{
protected:
    // 0 when the import refused the file as it refuses any damaged one.
    int refused(const QString& path)
    {
        std::vector<FbxModelConverter::MeshFile> files;
        try {
            FbxModelConverter().importFile(path, files);
        } catch (const VellConvertException&) {
            return files.empty() ? 0 : 2;
        }
        return 1;
    }
};

TEST_F(FbxMemoryBoundTest, HostileFilesAreRefusedWithinTheirBound)
{
    TestScene good;
    good.addModel("Cube", good.addMesh(cubeMesh()));
    const QString goodPath = save(good.file(Format::Binary7500Zlib), "good.fbx");
    // The heap the test freed making its files would be reused unseen: it is handed back first.
    const auto warmUp = [&] {
        refused(goodPath);
        malloc_trim(0);
    };
    for (const MemoryCase& hostile : memoryCases()) {
        SCOPED_TRACE(hostile.reason);
        const QByteArray bytes = hostile.bytes();
        const QString path = save(bytes);
        const ChildOutcome child = runInChild(warmUp, [&] { return refused(path); });
        ASSERT_TRUE(child.finished);
        EXPECT_EQ(child.result, 0);
        const std::uint64_t size = static_cast<std::uint64_t>(bytes.size());
        std::uint64_t bound = fbx::ReadLimits().keptBytesFor(size) + size;
#ifdef HOMEDESIGN_TESTS_UNDER_ASAN
        bound += bound / 8; // AddressSanitizer's shadow of what was allocated
#endif
        EXPECT_LT(static_cast<std::uint64_t>(child.peakGrowthKb) * 1024, bound);
        std::printf("peak memory growth importing the %s (%llu bytes): %ld KiB of %llu KiB allowed\n",
                    hostile.reason, static_cast<unsigned long long>(size), child.peakGrowthKb,
                    static_cast<unsigned long long>(bound / 1024));
    }
}

// The limit counts an array as kept, eight bytes a value: a bool array whose packed bytes fit
// the limit many times over is refused when its values do not.
TEST(FbxMemoryBound, ArraysCountAsKeptNotAsStored)
{
    const QByteArray file = boolArrayFile(1u << 20); // 1 MiB of values, 8 MiB kept
    fbx::ReadLimits limits;
    limits.maxKeptBytes = 4u << 20;
    EXPECT_THROW(fbx::readDocument(file.constData(), static_cast<std::size_t>(file.size()), limits), fbx::FormatError);
    limits.maxKeptBytes = 9u << 20;
    EXPECT_NO_THROW(fbx::readDocument(file.constData(), static_cast<std::size_t>(file.size()), limits));
}
