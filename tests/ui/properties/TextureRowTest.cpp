/*
 * Drives the property row bound to a material's "diffuse" field and checks which reference ends up
 * there: "inner:" for a file in the program's texture or model folder, "embed:" for bytes held by
 * the EmbedFileManager singleton, or the old value when a file is refused. The tests write files
 * below a temporary program folder, pass a path to setTextureFile or the button's drop handler,
 * then read the material, the undo count and the embedded files. The fixture points the program at
 * that folder before each test and clears the manager afterwards. The last two tests use no row:
 * one checks the folder comparison, the other walks the shipped folders.
 */
#include "PropertyEditorFixture.h"

#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "support/BlankPng.h"
#include "support/MessageBoxAnswer.h"
#include "ui/properties/PathInsideDir.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "widgets/QDragToolButton.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Returns the path so that a call can stand inside a table of cases. The file is closed, and so
// flushed, when the function returns, before a test reads it.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile creates no missing folders, so without this the open below fails for a nested path.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray encoded(const QColor& colour, const char* format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The signature and header chunk of a PNG declaring that size, and no pixels.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The length is explicit because the literal holds zero bytes, at the first of which a plain C
    // string would end: 8 bytes of signature, 4 of chunk length, 4 of chunk name.
    QByteArray header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The eight bytes added here are unset until the next two lines fill them, four bytes per
    // side, high byte first: 8193 becomes 00 00 20 01.
    header.resize(24);
    qToBigEndian(width, header.data() + 16);
    qToBigEndian(height, header.data() + 20);
    // Again an explicit length for the zero bytes. With the two sides this makes 4 + 4 + 5 = 13
    // bytes, the 0x0d announced above.
    return header + QByteArray("\x08\x06\0\0\0", 5);
}

// The 18-byte header of an uncompressed 24-bit TGA of that size.
QByteArray tgaHeader(quint16 width, quint16 height)
{
    // Zero-filled so that the fields not set below declare nothing extra between the header and
    // the pixels. At 24 bits a pixel takes three bytes, low byte first for the sides.
    QByteArray header(18, '\0');
    header[2] = 2;
    qToLittleEndian(width, header.data() + 12);
    qToLittleEndian(height, header.data() + 14);
    header[16] = 24;
    return header;
}

} // namespace

// A program folder with capitals in its path, holding the texture and model folders.
class TextureRowTest : public PropertyEditorFixture
{
protected:
    void SetUp() override
    {
        program = temp.path() + "/Program Files/Domivo";
        textures = program + "/engine/material/textures";
        models = program + "/facility3d";
        QDir().mkpath(textures);
        QDir().mkpath(models);
        setAppDir(program);
        material = makeEntity<RenderMaterial>();
        row = rowFor<QTexturePropertyRow>(material.get(), "diffuse");
    }
    void TearDown() override
    {
        material.reset();
        // The manager outlives the test, so files left in it would break the next test that
        // expects none to be embedded.
        EmbedFileManager::instance().clear();
        initAppDir();
    }

    // Deletes its folder with the fixture, so each test starts with an empty one.
    QTemporaryDir temp;
    QString program, textures, models;
    EntityPtr<RenderMaterial> material;
    QTexturePropertyRow* row = nullptr;
};

TEST_F(TextureRowTest, FileOutsideBothFoldersIsEmbeddedUnderALowerCaseSuffix)
{
    const QByteArray bytes = encoded(QColor(200, 100, 50), "jpg");
    const QString photo = writeFile(temp.path() + "/Photos/Holiday.JPG", bytes);
    row->setTextureFile(photo);
    const QString reference = material->diffuse();
    ASSERT_TRUE(reference.startsWith("embed:")) << reference.toStdString();
    // "embed:" is six characters long; the rest is the name the manager finds the file by.
    const QString name = reference.mid(6);
    EXPECT_TRUE(name.endsWith(".jpg"));
    const EmbedFile* file = EmbedFileManager::instance().findFile(name);
    ASSERT_NE(file, nullptr);
    // The bytes are kept as read, not encoded again, which would alter a JPEG.
    EXPECT_EQ(file->data, bytes);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(TextureRowTest, ShippedFilesBecomeInnerReferencesRelativeToTheirFolder)
{
    // The contents are plain words, so a shipped file is referred to without having to be a
    // picture. The reference does not tell which of the two folders it came from.
    const struct
    {
        QString file;
        QString reference;
    } cases[] = {
        {writeFile(textures + "/wood/oak.png", "oak"), "inner:wood/oak.png"},
        {writeFile(models + "/sofa/leather.jpg", "leather"), "inner:sofa/leather.jpg"},
    };
    for (const auto& c : cases) {
        row->setTextureFile(c.file);
        EXPECT_EQ(material->diffuse(), c.reference);
    }
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
}

TEST_F(TextureRowTest, UsersFileWithCapitalsInsideOurFoldersIsEmbedded)
{
    // A lower-case neighbour of Stone.png: where the file system tells case apart, a lower-cased
    // "inner:mine/stone.png" would name this other picture.
    writeFile(textures + "/mine/stone.png", encoded(Qt::gray, "png"));
    for (const QString name : {"/mine/Marble.PNG", "/mine/Stone.png"}) {
        // Takes the colour from the name, masked to its 24 colour bits, so that the pictures can
        // be told apart by their bytes.
        const QByteArray bytes = encoded(QColor(qHash(name) & 0xffffff), "png");
        const QString file = writeFile(textures + name, bytes);
        row->setTextureFile(file);
        ASSERT_TRUE(material->diffuse().startsWith("embed:")) << name.toStdString();
        EXPECT_TRUE(material->diffuse().endsWith(".png"));
        EXPECT_EQ(EmbedFileManager::instance().findFile(material->diffuse().mid(6))->data, bytes);
    }
}

TEST_F(TextureRowTest, EmptyOrUnreadableFileIsRefusedWithAMessage)
{
    const QString before = material->diffuse();
    for (const QString& path : {writeFile(temp.path() + "/empty.png", ""), temp.path() + "/gone.png"}) {
        // Made before the call, which opens the box, and anew in each pass, so that seen() speaks
        // of this path only.
        MessageBoxAnswer answer;
        row->setTextureFile(path);
        EXPECT_TRUE(answer.seen().shown) << path.toStdString();
        EXPECT_EQ(answer.seen().title, "错误");
        EXPECT_TRUE(answer.seen().text.contains(QFileInfo(path).fileName()));
    }
    EXPECT_EQ(material->diffuse(), before);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
}

// A picture the engine would refuse shows no texture, and the design would carry its bytes
// for nothing: the row refuses it before anything changes, saying why. A file that runs on
// past its picture is refused on its head, not read whole.
TEST_F(TextureRowTest, APictureTheEngineWouldRefuseIsNotEmbedded)
{
    const QByteArray png = encoded(Qt::red, "png");
    const QString runsOn = writeFile(temp.path() + "/runs on.png", png);
    // Grows the file to 1,073,741,824 bytes behind an intact picture, so its header alone gives no
    // reason to refuse it.
    ASSERT_TRUE(QFile::resize(runsOn, qint64(1) << 30));
    // The sizes sit just past one limit each: 8193 is one above 8192, and 4097 x 4096 is 4096
    // pixels too many although both sides are allowed. The 4096 x 4096 headers keep within the
    // limits and fail only for their absent pixels.
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {writeFile(temp.path() + "/notes.png", "plain text, no picture"), "no picture's header"},
        {writeFile(temp.path() + "/wide.png", pngHeader(8193, 1)), "a side above 8192 pixels"},
        {writeFile(temp.path() + "/large.png", pngHeader(4097, 4096)), "more pixels than 4096 x 4096"},
        {writeFile(temp.path() + "/wide.tga", tgaHeader(16385, 2)), "a TGA side above the limit"},
        {writeFile(temp.path() + "/header.tga", tgaHeader(4096, 4096)), "a TGA header without its pixels"},
        {writeFile(temp.path() + "/header.png", pngHeader(4096, 4096)), "a PNG header without its pixels"},
        {runsOn, "a gigabyte behind a small picture"},
    };
    const QString before = material->diffuse();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MessageBoxAnswer answer;
        row->setTextureFile(c.path);
        EXPECT_TRUE(answer.seen().shown);
        EXPECT_EQ(answer.seen().title, "错误");
        EXPECT_TRUE(answer.seen().text.startsWith("贴图文件不是能用的图片")) << answer.seen().text.toStdString();
        EXPECT_TRUE(answer.seen().text.contains(QFileInfo(c.path).fileName()));
    }
    EXPECT_EQ(material->diffuse(), before);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());

    // At the limits it is taken.
    row->setTextureFile(writeFile(temp.path() + "/square.png", blankPng(4096, 4096)));
    EXPECT_TRUE(material->diffuse().startsWith("embed:"));
}

TEST_F(TextureRowTest, DropTakesExistingImageFilesOnly)
{
    const struct
    {
        QString path;
        bool taken;
    } cases[] = {
        {writeFile(temp.path() + "/notes.txt", "text"), false},
        {temp.path() + "/missing.png", false},
        {writeFile(temp.path() + "/Brick.TGA", tgaHeader(4, 4) + QByteArray(4 * 4 * 3, '\x40')), true},
    };
    for (const auto& c : cases) {
        const QString before = material->diffuse();
        row->textureButton()->dropHandler(c.path);
        // Only one case is taken, so a changed reference is enough to tell. Its 4 x 4 pixels need
        // the 48 bytes written behind the header.
        EXPECT_EQ(material->diffuse() != before, c.taken) << c.path.toStdString();
    }
    EXPECT_TRUE(material->diffuse().endsWith(".tga"));
}

TEST_F(TextureRowTest, EmptyOrDdsReferenceShowsAnEmptyButton)
{
    for (const char* reference : {"", "inner:sky/cube.DDS", "embed:missing.png"}) {
        *static_cast<QString*>(row->valueAddress()) = reference;
        // Writing through valueAddress goes round setTextureFile, so the thumbnail has to be
        // refreshed by hand.
        row->updateThumbnail();
        EXPECT_TRUE(row->textureButton()->icon().isNull()) << reference;
    }
}

TEST(PathInsideDir, ComparesRealFoldersUpToTheRoot)
{
    QTemporaryDir temp;
    const QString root = temp.path() + "/Program";
    writeFile(root + "/textures/a.png", "a");
    writeFile(root + "/textures/deep/er/b.png", "b");
    writeFile(root + "/textures2/c.png", "c");
    ASSERT_TRUE(QFile::link(root + "/textures", temp.path() + "/linked"));
    // "textures2" begins with "textures", so comparing plain prefixes would wrongly accept it.
    // Links and ".." are followed before comparing, and a file or folder that does not exist
    // counts as not inside.
    const struct
    {
        QString folder, file;
        bool inside;
    } cases[] = {
        {root + "/textures", root + "/textures/a.png", true},
        {root + "/textures/", root + "/textures/deep/er/b.png", true},
        {root + "/textures", root + "/textures2/c.png", false},
        {root + "/textures", root + "/textures/../textures2/c.png", false},
        {root + "/textures", temp.path() + "/linked/a.png", true},
        {root + "/textures", root + "/textures/none.png", false},
        {root + "/none", root + "/textures/a.png", false},
        {root + "/textures/deep", root + "/textures/a.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPathInsideDir(c.folder, c.file), c.inside) << c.folder.toStdString() << " " << c.file.toStdString();
}

// "inner:" references are lower case, so every file we ship in the two folders must be too.
TEST(ShippedTextures, EveryFileBelowTheTextureAndModelFoldersHasALowerCaseName)
{
    int files = 0;
    for (const char* folder : {"/engine/material/textures", "/facility3d"}) {
        const QString root = appFilePath(folder);
        // Folders are listed too, since their names are part of a reference.
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Relative to the root, so capitals in the path of the installation itself do not
            // count.
            const QString relative = QDir(root).relativeFilePath(it.next());
            // Model descriptions are read by their fixed paths, never through "inner:".
            if (it.fileName() == "metaScene.xml")
                continue;
            EXPECT_EQ(relative, relative.toLower()) << folder;
            ++files;
        }
    }
    // Without this, missing or empty folders would pass with nothing checked.
    EXPECT_GT(files, 0);
}
