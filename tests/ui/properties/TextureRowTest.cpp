#include "PropertyEditorFixture.h"

#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "support/MessageBoxAnswer.h"
#include "ui/properties/PathInsideDir.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "widgets/QDragToolButton.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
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
        EmbedFileManager::instance().clear();
        initAppDir();
    }

    QTemporaryDir temp;
    QString program, textures, models;
    EntityPtr<RenderMaterial> material;
    QTexturePropertyRow* row = nullptr;
};

TEST_F(TextureRowTest, FileOutsideBothFoldersIsEmbeddedUnderALowerCaseSuffix)
{
    const QByteArray bytes("not really a jpeg, but bytes all the same");
    const QString photo = writeFile(temp.path() + "/Photos/Holiday.JPG", bytes);
    row->setTextureFile(photo);
    const QString reference = material->diffuse();
    ASSERT_TRUE(reference.startsWith("embed:")) << reference.toStdString();
    const QString name = reference.mid(6);
    EXPECT_TRUE(name.endsWith(".jpg"));
    const EmbedFile* file = EmbedFileManager::instance().findFile(name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->data, bytes);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(TextureRowTest, ShippedFilesBecomeInnerReferencesRelativeToTheirFolder)
{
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
    writeFile(textures + "/mine/stone.png", "another picture under the lower-case name");
    for (const QString name : {"/mine/Marble.PNG", "/mine/Stone.png"}) {
        const QString file = writeFile(textures + name, name.toUtf8());
        row->setTextureFile(file);
        ASSERT_TRUE(material->diffuse().startsWith("embed:")) << name.toStdString();
        EXPECT_TRUE(material->diffuse().endsWith(".png"));
        EXPECT_EQ(EmbedFileManager::instance().findFile(material->diffuse().mid(6))->data, name.toUtf8());
    }
}

TEST_F(TextureRowTest, EmptyOrUnreadableFileIsRefusedWithAMessage)
{
    const QString before = material->diffuse();
    for (const QString& path : {writeFile(temp.path() + "/empty.png", ""), temp.path() + "/gone.png"}) {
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

TEST_F(TextureRowTest, DropTakesExistingImageFilesOnly)
{
    const struct
    {
        QString path;
        bool taken;
    } cases[] = {
        {writeFile(temp.path() + "/notes.txt", "text"), false},
        {temp.path() + "/missing.png", false},
        {writeFile(temp.path() + "/Brick.TGA", "tga bytes"), true},
    };
    for (const auto& c : cases) {
        const QString before = material->diffuse();
        row->textureButton()->dropHandler(c.path);
        EXPECT_EQ(material->diffuse() != before, c.taken) << c.path.toStdString();
    }
    EXPECT_TRUE(material->diffuse().endsWith(".tga"));
}

TEST_F(TextureRowTest, EmptyOrDdsReferenceShowsAnEmptyButton)
{
    for (const char* reference : {"", "inner:sky/cube.DDS", "embed:missing.png"}) {
        *static_cast<QString*>(row->valueAddress()) = reference;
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
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(root).relativeFilePath(it.next());
            // Model descriptions are read by their fixed paths, never through "inner:".
            if (it.fileName() == "metaScene.xml")
                continue;
            EXPECT_EQ(relative, relative.toLower()) << folder;
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}
