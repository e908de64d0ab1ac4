#include "RunningProgramFixture.h"

#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"

#include <QFile>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The design's text, for a readable message when two saves differ.
std::string mainXml(const QByteArray& design)
{
    return ZipArchive::fromData(design).entryData("main.xml").toStdString();
}

// How many materials the design's text holds.
size_t materialCount(const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find("<RenderMaterial"); at != std::string::npos; at = text.find("<RenderMaterial", at + 1))
        ++count;
    return count;
}

// A wall with a door and a double bed, neither with a material of its own, written as the
// program writes a design it never showed in 3D; the user opens it in the plan.
class LookedAtDesignGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        auto* wall = new HomeWall;
        wall->setPosition1(Vector2(0, 5), true);
        wall->setPosition2(Vector2(6, 5));
        wall->setDirection(HomeWall::AlongX);
        wall->setThickness(0.2f);
        door = new HomeDoor;
        door->setPosition(1.0f);
        door->setWidth(0.9f);
        wall->addAttachment(door);
        document()->addEntity(wall);
        bed = new HomeObject;
        bed->setSymbolUrl(QStringLiteral("/innersymbol/double_bed.dxf"));
        bed->setPosition3d(Ogre::Vector3(bedCentre().x, bedCentre().y, 0));
        document()->addEntity(bed);
        ASSERT_TRUE(door->getMaterials().empty() && bed->getMaterials().empty());
        ASSERT_TRUE(document()->save(designPath));
        openDesign();
    }

    void openDesign()
    {
        openFile(designPath);
        ASSERT_EQ(window->path(), designPath);
        door = nullptr;
        bed = nullptr;
        std::vector<HomeEntityBase*> alive;
        document()->collectEntities(alive, 0);
        for (HomeEntityBase* entity : alive) {
            if (auto* wall = dynamic_cast<HomeWall*>(entity); wall && wall->attachments().size() == 1)
                door = dynamic_cast<HomeDoor*>(wall->attachments().front());
            else if (entity->typeId() == HomeObject::kTypeId)
                bed = static_cast<HomeObject*>(entity);
        }
        ASSERT_TRUE(door && bed);
    }

    QByteArray saved(const char* name)
    {
        const QString path = programDir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(document()->save(path));
        return fileBytes(path);
    }

    // The name of the bed's one red material, or an empty text.
    QString redMaterialOfBed() const
    {
        QStringList red;
        for (RenderMaterial* m : bed->getMaterials()) {
            if (m->color() == QColor(255, 0, 0))
                red << m->orginalName();
        }
        return red.size() == 1 ? red.front() : QString();
    }

    static Ogre::Vector3 bedCentre() { return Ogre::Vector3(3.0f, 2.5f, 0.3f); }

    const QString designPath = programDir.filePath(QStringLiteral("卧室.homx"));
    HomeDoor* door = nullptr;
    HomeObject* bed = nullptr;
};

} // namespace

// Showing a design makes its 3D objects, which give the door and the bed the looks of their
// models as materials to edit; none of it is the user's, so none of it is saved.
TEST_F(LookedAtDesignGlTest, ADesignOnlyLookedAtIn3dSavesAsItWasReadAndIsNotModified)
{
    const QByteArray read = fileBytes(designPath);
    const auto expectSavedAsRead = [&](const char* name) {
        const QByteArray written = saved(name);
        EXPECT_EQ(mainXml(written), mainXml(read));
        EXPECT_TRUE(written == read) << "the whole file, dates included";
        EXPECT_FALSE(window->isModified());
    };
    expectSavedAsRead("opened.homx");

    ASSERT_NO_FATAL_FAILURE(show3D());
    nextFrame();
    // The case the design must survive: the models' looks are there to be edited.
    EXPECT_EQ(door->getMaterials().size(), 2u);
    EXPECT_EQ(bed->getMaterials().size(), 3u);
    expectSavedAsRead("looked.homx");

    // Opened while the 3D view shows, the objects are made as the design is read; the frames
    // of the open came with its ticks, and the view is drawn once more.
    ASSERT_NO_FATAL_FAILURE(openDesign());
    RenderEngine::requestFrame();
    nextFrame();
    EXPECT_EQ(bed->getMaterials().size(), 3u);
    expectSavedAsRead("reopened.homx");
}

// A look the user changed is the design's own: it is saved, read back in its place and saved
// again as read, while the looks left as the model has them still stay out.
TEST_F(LookedAtDesignGlTest, ALookTheUserChangedIsSavedAndReadBack)
{
    const size_t readMaterials = materialCount(mainXml(fileBytes(designPath)));
    ASSERT_NO_FATAL_FAILURE(show3D());
    button(QStringLiteral("选取对象"))->click();
    lookAt(bedCentre());
    nextFrame();
    clickAt(bedCentre());
    ASSERT_TRUE(selection()->selected() && selection()->selected()->entity() == bed);
    QLineEdit* colour = materialColourEdit("color");
    ASSERT_NE(colour, nullptr);
    colour->setText(QStringLiteral("ff0000"));
    QTest::keyClick(colour, Qt::Key_Return);
    ASSERT_TRUE(window->isModified());
    // The panel shows the material of the part clicked.
    const QString changedName = redMaterialOfBed();
    ASSERT_FALSE(changedName.isEmpty());

    window->onSave();
    finishWork();
    EXPECT_FALSE(window->isModified());
    const QByteArray changed = fileBytes(designPath);
    const std::string text = mainXml(changed);
    EXPECT_EQ(materialCount(text), readMaterials + 1) << text;
    EXPECT_NE(text.find(changedName.toStdString()), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(openDesign());
    RenderEngine::requestFrame();
    nextFrame();
    ASSERT_EQ(bed->getMaterials().size(), 3u);
    EXPECT_EQ(redMaterialOfBed(), changedName);
    EXPECT_FALSE(window->isModified());
    const QByteArray again = saved("again.homx");
    EXPECT_EQ(mainXml(again), text);
    EXPECT_TRUE(again == changed);
}
