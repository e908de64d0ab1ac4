// Model files from outside must never crash, hang or exhaust memory the import, and a file
// that cannot be loaded must change nothing: each case throws VellConvertException and leaves
// the caller's mesh list, the design's embedded files and the engine's meshes as they were.
#include "exchange/support/FbxImportFixture.h"

#include "document/storage/EmbedFile.h"
#include "exchange/fbx/FbxElement.h"

#include <QDir>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>

using namespace fbxw;

namespace {

// The intact starting point for the damaged files. The tests that cut it also import it whole
// first.
TestScene goodScene()
{
    TestScene scene;
    scene.addModel("Cube", scene.addMesh(cubeMesh()), {Vec3{10, 20, 30}, std::nullopt, std::nullopt});
    return scene;
}

// Offset of the array value of the first record with this name: its type byte.
int arrayAt(const QByteArray& file, const char* recordName)
{
    // Takes the first place where the name occurs. In a binary record the values follow the name
    // directly, so the byte after it is the type of the first value.
    const int name = file.indexOf(QByteArray(recordName));
    return name < 0 ? -1 : name + static_cast<int>(std::strlen(recordName));
}

// Overwrites four bytes in a copy, so the file keeps its length and the other offsets stay true.
// It also suits the 7500 files: their record offsets are 8 bytes wide, but the fields of an array
// header are still 4.
QByteArray patched(QByteArray bytes, int at, quint32 value)
{
    const QByteArray little(reinterpret_cast<const char*>(&value), 4); // x86 is little-endian, as FBX
    bytes.replace(at, 4, little);
    return bytes;
}

QByteArray withVertices(const std::vector<double>& vertices, Format format)
{
    MeshData mesh = triangleMesh();
    // Only the coordinates are replaced; the polygon still refers to its three points, so nine
    // numbers are needed for the bad value to be the sole damage.
    mesh.vertices = vertices;
    TestScene scene;
    scene.addModel("Bad", scene.addMesh(mesh));
    return scene.file(format);
}

QByteArray placed(const Transform& transform)
{
    TestScene scene;
    scene.addModel("Far", scene.addMesh(triangleMesh()), transform);
    return scene.file(Format::Binary7400);
}

QByteArray withMesh(const std::function<void(MeshData&)>& damage)
{
    // Four triangles have 12 corners; the counts and indices in the cases below are chosen against
    // that number.
    MeshData mesh = triangles(4);
    damage(mesh);
    TestScene scene;
    scene.addModel("Bad", scene.addMesh(mesh));
    return scene.file(Format::Binary7400);
}

// Written by hand: the test writer recurses as deep as the tree, which would not do here.
QByteArray nestedBinary(int depth)
{
    // The length is given because the text contains zero bytes: 21 bytes of magic, 2 more, then
    // the version in 4 bytes, 0x1ce8 = 7400. The first record therefore starts at 27.
    QByteArray out("Kaydara FBX Binary  \0\x1a\0\xe8\x1c\0\0", 27); // version 7400
    std::vector<int> starts;
    for (int i = 0; i < depth; ++i) {
        starts.push_back(out.size());
        // A record header: 12 zero bytes for end offset, value count and value length, then the
        // name's length and the name, 18 bytes in all. The end offset is not known yet and is
        // filled in below.
        out += QByteArray(12, '\0') + char(5) + "Level";
    }
    // The innermost record closes first, as an outer one ends after its children. For a depth of 2
    // the headers start at 27 and 45, the inner record ends at 76 and the outer at 89. Each
    // replacement keeps the length, so the noted starts stay right.
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        out += QByteArray(13, '\0'); // the end of the record's children
        const auto end = static_cast<quint32>(out.size());
        out.replace(*start, 4, QByteArray(reinterpret_cast<const char*>(&end), 4));
    }
    return out + QByteArray(13, '\0');
}

QByteArray nestedAscii(int depth)
{
    QByteArray text = "; FBX 7.4.0 project file\nFBXHeaderExtension: { FBXVersion: 7400 }\n";
    // As many closing as opening braces, so the text is well formed and depth alone is what the
    // reader has to refuse.
    text += QByteArray("Level: {\n").repeated(depth);
    text += QByteArray("}\n").repeated(depth);
    return text;
}

// A damaged file and the words that name it in a failure message. The bytes are made when the case
// runs, so the large files are not all held at once.
struct HostileCase
{
    const char* reason;
    std::function<QByteArray()> bytes;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<HostileCase> hostileCases()
{
    // The cases copy these arrays and offsets into themselves with [=], because they run after
    // this function has returned.
    const QByteArray binary = goodScene().file(Format::Binary7400);
    const QByteArray raw = goodScene().file(Format::Binary7500Raw);
    const QByteArray zlib = goodScene().file(Format::Binary7500Zlib);
    // From the type byte, an array header has its value count at +1, the encoding at +5 and the
    // stored size at +9, with the data from +13. The cube has 24 coordinates, so a count of 25 is
    // wrong by just one.
    const int rawVertices = arrayAt(raw, "Vertices");
    const int zlibVertices = arrayAt(zlib, "Vertices");
    return {
        {"empty file", [] { return QByteArray(); }},
        {"magic only", [] { return QByteArray("Kaydara FBX Binary  \0", 21); }},
        {"header without records", [=] { return binary.left(27); }},
        {"FBX 6.1 text", [] { return QByteArray("; FBX 6.1.0 project file\nFBXHeaderExtension: { FBXVersion: 6100 }\n"); }},
        {"binary version 8000", [=] { return patched(binary, 23, 8000); }},
        {"end offset past the file", [=] { return patched(binary, 27, static_cast<quint32>(binary.size() + 100)); }},
        {"end offset backwards", [=] { return patched(binary, 27, 20); }},
        {"raw array longer than its record", [=] { return patched(raw, rawVertices + 1, 0x7fffffff); }},
        {"raw array length and bytes disagree", [=] { return patched(raw, rawVertices + 1, 25); }},
        {"compressed array claiming more than zlib can give", [=] { return patched(zlib, zlibVertices + 1, 0x7fffffff); }},
        {"compressed array inflating to less than declared", [=] { return patched(zlib, zlibVertices + 1, 25); }},
        {"unknown array encoding", [=] { return patched(raw, rawVertices + 5, 2); }},
        {"corrupt zlib data", [=] {
             // Starts 4 bytes into the data, past the 2-byte zlib header, so the header stays
             // valid and the compressed content is what breaks. XOR with a nonzero value is
             // certain to change each byte.
             QByteArray bytes = zlib;
             for (int i = 0; i < 6; ++i)
                 bytes[zlibVertices + 13 + 4 + i] = static_cast<char>(bytes[zlibVertices + 13 + 4 + i] ^ 0x5a);
             return bytes;
         }},
        {"compressed array with a wrong checksum", [=] {
             QByteArray bytes = zlib;
             // A zlib stream ends with its Adler-32 checksum, so the last stored byte belongs to
             // it. Changing one bit there leaves data that still inflates to the right length, and
             // only the checksum can tell.
             const quint32 stored = qFromLittleEndian<quint32>(bytes.constData() + zlibVertices + 9);
             const int checksum = zlibVertices + 13 + static_cast<int>(stored) - 1;
             bytes[checksum] = static_cast<char>(bytes[checksum] ^ 1);
             return bytes;
         }},
        {"binary nesting 10,000 deep", [] { return nestedBinary(10000); }},
        {"text nesting 10,000 deep", [] { return nestedAscii(10000); }},
        {"text array with another count than values", [] {
             // 24 is the cube's 8 points times 3. The new count does not fit in 32 bits either.
             QByteArray text = goodScene().file(Format::Ascii7400);
             return text.replace("Vertices: *24", "Vertices: *99999999999");
         }},
        {"text string without its closing quote", [] { return goodScene().file(Format::Ascii7400) + "Extra: \"open"; }},
        {"NaN among the vertices", [] { return withVertices({0, 0, 0, kNaN, 0, 0, 0, 10, 0}, Format::Binary7400); }},
        {"NaN among the vertices of a text file", [] { return withVertices({0, 0, 0, kNaN, 0, 0, 0, 10, 0}, Format::Ascii7400); }},
        {"a vertex beyond the range of a float", [] { return withVertices({0, 0, 0, 1e300, 0, 0, 0, 10, 0}, Format::Binary7400); }},
        {"infinite translation", [] { return placed({Vec3{std::numeric_limits<double>::infinity(), 0, 0}, {}, {}}); }},
        // Each would be kept as an infinity in the part list saved with the model.
        {"translation beyond the range of a float", [] { return placed({Vec3{0, 1e300, 0}, {}, {}}); }},
        {"rotation beyond the range of a float", [] { return placed({{}, Vec3{0, 0, 1e39}, {}}); }},
        {"scaling beyond the range of a float", [] { return placed({{}, {}, Vec3{-1e300, 1, 1}}); }},
        {"control point index outside the vertices", [] { return withMesh([](MeshData& m) { m.polygons[1] = 12; }); }},
        {"UV index outside the UVs", [] {
             // The index list has the right length, and one entry points past the UVs, so a check
             // of the length alone would let it through.
             return withMesh([](MeshData& m) {
                 m.uvs[0].reference = "IndexToDirect";
                 m.uvs[0].index.assign(12, 0);
                 m.uvs[0].index[5] = 99;
             });
         }},
        {"UV index array shorter than the corners", [] {
             // Seven indices for 12 corners, each of them valid by itself.
             return withMesh([](MeshData& m) {
                 m.uvs[0].reference = "IndexToDirect";
                 m.uvs[0].index.assign(7, 0);
             });
         }},
        {"direct UVs fewer than the corners", [] { return withMesh([](MeshData& m) { m.uvs[0].direct.resize(10); }); }},
        {"normal index outside the normals", [] {
             // Negative indices, which a check against the upper end alone would accept.
             return withMesh([](MeshData& m) {
                 m.normals[0].reference = "IndexToDirect";
                 m.normals[0].index.assign(12, -1);
             });
         }},
        {"direct tangents fewer than the corners", [] { return withMesh([](MeshData& m) { m.tangents[0].direct.resize(9); }); }},
        {"negative material index", [] { return withMesh([](MeshData& m) { m.materials = {{"ByPolygon", {0, -1, 0, 0}, 0}}; }); }},
        {"material indices fewer than the polygons", [] { return withMesh([](MeshData& m) { m.materials = {{"ByPolygon", {0, 0}, 0}}; }); }},
        {"no mesh below the root", [] {
             // The file is well formed; it fails because a camera gives nothing to import.
             TestScene scene;
             scene.addModel("Camera", scene.addAttribute("Camera"));
             return scene.file(Format::Binary7400);
         }},
    };
}

QString hostileFile(const QString& name)
{
    // An empty name gives the directory itself, which hostileFileNames() relies on.
    return QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/") + name;
}

QStringList hostileFileNames()
{
    return QDir(hostileFile(QString())).entryList({"*.fbx"}, QDir::Files, QDir::Name);
}

} // namespace

class FbxHostileFileTest : public FbxImportFixture
{
protected:
    void SetUp() override
    {
        FbxImportFixture::SetUp();
        EmbedFileManager::instance().clear();
        // One known file is in place before each import, so a failed import that adds or clears
        // embedded files changes the count of 1.
        EmbedFileManager::instance().addFile("already there", "mesh");
    }

    void TearDown() override
    {
        EmbedFileManager::instance().clear();
        FbxImportFixture::TearDown();
    }

    // Imports and checks that the failure changed nothing the caller holds.
    void expectLoadFailure(const QString& path, const std::string& reason)
    {
        SCOPED_TRACE(reason);
        const std::size_t meshesBefore = engineMeshCount();
        // The list already holds an entry, so both additions and a cleared or replaced list show
        // up.
        std::vector<FbxModelConverter::MeshFile> files{{"kept.mesh", "kept"}};
        FbxModelConverter converter;
        EXPECT_THROW(converter.importFile(path, files), VellConvertException);
        // Stops here on a wrong size, since the next line reads the first entry.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].first, "kept.mesh");
        EXPECT_EQ(EmbedFileManager::instance().files().size(), 1u);
        EXPECT_EQ(engineMeshCount(), meshesBefore);
    }
};

TEST_F(FbxHostileFileTest, EachCaseFailsToLoadAndChangesNothing)
{
    for (const HostileCase& hostile : hostileCases())
        expectLoadFailure(save(hostile.bytes()), hostile.reason);
}

// Files that once crashed the import or slipped infinities into the part list.
TEST_F(FbxHostileFileTest, FoundHostileFilesFailToLoad)
{
    const QStringList names = hostileFileNames();
    // An empty directory would make the loop below pass without trying a file.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        expectLoadFailure(hostileFile(name), name.toStdString());
}

// A record whose end lies inside its own header used to make every later length count as in
// bounds. Read from a buffer of exactly the file's bytes, so that AddressSanitizer sees any
// read past them (a mapped file has the rest of its page behind it).
TEST(FbxHostileDocument, RecordEndingInsideItsHeaderIsRefusedWithinItsBytes)
{
    for (const char* name : {"fbx_record_header_past_end.fbx", "fbx_record_header_past_end_name.fbx"}) {
        SCOPED_TRACE(name);
        QFile file(hostileFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray read = file.readAll();
        // The copy has exactly the file's length, with no spare byte at its end as a QByteArray
        // has.
        const std::vector<char> bytes(read.begin(), read.end());
        // The reader is called directly here, so its own FormatError is expected and not the
        // exception of the importer.
        EXPECT_THROW(fbx::readDocument(bytes.data(), bytes.size(), {}), fbx::FormatError);
    }
}

TEST_F(FbxHostileFileTest, ADirectoryFailsToLoad)
{
    // Neither path can be read as a file, and both must give the same exception as a damaged one.
    expectLoadFailure(dir.path(), "a directory");
    expectLoadFailure(dir.filePath("missing.fbx"), "a missing file");
}

// A binary file cut anywhere before its footer (which holds no content) is damaged.
TEST_F(FbxHostileFileTest, BinaryFileCutAtEverySixtyFourthByte)
{
    for (Format format : {Format::Binary7400, Format::Binary7500Zlib}) {
        const QByteArray file = goodScene().file(format);
        // The whole file has to load; otherwise the failures below would prove nothing about the
        // cuts.
        ASSERT_NO_THROW(importBytes(file));
        // Starts with an empty file and stops before the content's end, since a file that lost
        // just its footer is not covered by this rule.
        for (std::size_t cut = 0; cut < binaryContentEnd(file); cut += 64)
            expectLoadFailure(save(file.left(static_cast<int>(cut))),
                              std::string(formatName(format)) + " cut at " + std::to_string(cut));
    }
}

TEST_F(FbxHostileFileTest, TextFileCutAtEverySixteenthCharacter)
{
    // Trailing white space is removed first, because a cut that lost nothing else would still
    // leave a complete file. Now even the last cut takes away at least one character that counts.
    const QByteArray file = goodScene().file(Format::Ascii7400).trimmed();
    ASSERT_NO_THROW(importBytes(file));
    for (int cut = 0; cut < file.size(); cut += 16)
        expectLoadFailure(save(file.left(cut)), "cut at " + std::to_string(cut));
}

// Parents that loop or name nothing never make a model a root child; only models connected
// to the root are, in connection order.
TEST_F(FbxHostileFileTest, ConnectionCyclesEndWithTheRootChildren)
{
    TestScene scene;
    const std::int64_t mesh = scene.addMesh(triangleMesh());
    // A hangs below an id that no object has, and B below A; the connection added next closes the
    // loop between them. Self is connected to another unknown id and to itself.
    const std::int64_t a = scene.addModel("A", mesh, {}, 999999);
    const std::int64_t b = scene.addModel("B", mesh, {}, a);
    scene.connect(a, b);
    const std::int64_t self = scene.addModel("Self", mesh, {}, 999998);
    scene.connect(self, self);
    // Root2 is added before Root1, so the expected order shows that connection order counts and
    // not the name.
    scene.addModel("Root2", mesh);
    scene.addModel("Root1", mesh);
    const Result result = importBytes(scene.file(Format::Binary7400));
    const QString text = QString::fromUtf8(result.partList);
    // The import succeeds: the four connections that lead nowhere are ignored, and the part list
    // has just the two root models.
    EXPECT_EQ(text.count("<FbxObjectEntity"), 2);
    EXPECT_LT(text.indexOf("Root2"), text.indexOf("Root1"));
}
