#include "PanelFixture.h"
#include "support/MessageBoxAnswer.h"
#include "support/WebStandIn.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeObject.h"
#include "document/storage/EmbedFile.h"
#include "document/walls/HomeWall.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/QHomeObjectEditWidget.h"
#include "web/HttpTransport.h"
#include "web/SharedModelPackage.h"
#include "web/WebHost.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

struct PanelObject : ObjectBase3d {
    using ObjectBase3d::ObjectBase3d;
    // Does nothing, so applying the furniture builds no 3D content in these tests.
    void applyEntity(HomeEntityBase*) override {}
};

// A 3D object needs the engine's scene manager; a root without render system has one.
class QHomeObjectEditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plugin list is written before setAppDir makes this folder the program folder, so the
        // engine finds it whenever it first starts.
        QDir(programDir.path()).mkpath("engine");
        QDir(programDir.path()).mkpath("appState");
        writeFileBytes(QByteArray("PluginFolder=" HOMEDESIGN_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n"),
                       programDir.filePath("engine/ogreplugins.cfg"));
        setAppDir(programDir.path());
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        EmbedFileManager::instance().clear();
        ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
        setWebHost(standIn.host());
        furniture = new HomeObject;
        furniture->setSymbolUrl("/innersymbol/sofa_3.dxf");
        object = new PanelObject(furniture, nullptr);
    }

    // Runs while the fixture's members still exist, so the panel is there when the furniture ends.
    // The members go afterwards in reverse order of declaration, the panel first and programDir
    // last.
    void TearDown() override
    {
        // The factory is static and would otherwise carry over into the next test.
        QHomeObjectEditWidget::setThumbRenderFactory(nullptr);
        furniture->destroy();
        commands.clear();
        EmbedFileManager::instance().clear();
        ServiceRegistry::instance()->reset();
        RenderEngine::resetInstance();
        initAppDir();
    }

    // Gives the furniture a custom model of one part. The mesh's file name is derived from its
    // bytes, and the part and the file map use the same name, so the part finds its mesh. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void importModel()
    {
        FbxObjectEntity part;
        const QByteArray mesh = "mesh";
        part.setRefMesh(meshFileName(mesh));
        std::vector<FbxObjectEntity*> parts{&part};
        ASSERT_TRUE(storeImportedModel(furniture, partListBytes(parts), {{meshFileName(mesh), mesh}}));
    }

    QTemporaryDir programDir;
    ICommandManager commands;
    WebStandIn standIn;
    HomeObject* furniture = nullptr;
    PanelObject* object = nullptr;
    QHomeObjectEditWidget panel;
};

// Chooses the file in the next file dialog from inside the dialog's own loop; a dialog that
// never comes ends the wait.
// The test's own step runs while the dialog is open, before the choice.
void chooseFileWhenAsked(const QString& path, const std::function<void()>& meanwhile = nullptr)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The function holds a shared pointer to itself, which keeps it alive from one timer tick to
    // the next. Both ways of ending set it to null to break that cycle; the call in progress runs
    // on the timer's own copy.
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [path, meanwhile, clock, answer] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<QFileDialog*>(widget))
                dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog) {
            // The step comes before the path is typed, so the panel sees its effect only once the
            // dialog has returned a file.
            if (meanwhile)
                meanwhile();
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            // accept is a protected slot of QFileDialog, so it is called by name.
            QMetaObject::invokeMethod(dialog, "accept");
            *answer = nullptr;
        } else if (clock->elapsed() < 5000) {
            // No dialog yet: look again in 10 ms, for up to 5 seconds from the call.
            QTimer::singleShot(10, *answer);
        } else {
            *answer = nullptr;
        }
    };
    QTimer::singleShot(10, *answer);
}

} // namespace

TEST_F(QHomeObjectEditWidgetTest, ShareFollowsTheSelectedFurnituresCustomModel)
{
    auto* share = panel.findChild<QPushButton*>("_btnShareRes");
    EXPECT_FALSE(panel.findChild<QPushButton*>("_btnSaveMatDef")->isVisibleTo(&panel));
    int binds = 0;
    panel.objectBinder = [&binds](SignalSaferGroup&, ObjectBase3d*) { ++binds; };
    panel.setCurrentEntity(object, nullptr);
    EXPECT_FALSE(share->isEnabled());
    EXPECT_EQ(binds, 1);
    importModel();
    panel.setCurrentEntity(object, nullptr);
    EXPECT_TRUE(share->isEnabled());
    // Selecting the same object again refreshes the button but does not bind a second time.
    EXPECT_EQ(binds, 1);

    HomeWall wall;
    PanelObject wallObject(&wall, nullptr);
    panel.setCurrentEntity(&wallObject, nullptr);
    EXPECT_TRUE(share->isEnabled());
    EXPECT_EQ(panel.currentObject.get(), nullptr);
    panel.show();
    ASSERT_TRUE(keepArtefact(panel.grab().toImage(), "ui_home_object_panel.png"));
}

// The model of the shown furniture comes and goes with an import made elsewhere and with its
// undo and redo; the share button follows it without a new selection.
TEST_F(QHomeObjectEditWidgetTest, ShareFollowsUndoAndRedoOfTheModel)
{
    auto* share = panel.findChild<QPushButton*>("_btnShareRes");
    panel.setCurrentEntity(object, nullptr);
    ASSERT_FALSE(share->isEnabled());
    importModel();
    EXPECT_TRUE(share->isEnabled());
    commands.undo();
    EXPECT_FALSE(share->isEnabled());
    commands.redo();
    EXPECT_TRUE(share->isEnabled());
}

TEST_F(QHomeObjectEditWidgetTest, ShareRunsTheDialogAndUploadsWithItsThumbnails)
{
    importModel();
    panel.setCurrentEntity(object, nullptr);
    // Every thumbnail is a plain green picture of 128 by 128 pixels, so sharing needs no
    // rendering. The returned value tells whether the file was written.
    QHomeObjectEditWidget::setThumbRenderFactory([](ObjectBase3d*) {
        return [](const QVector3D&, const QString& path) {
            QImage image(128, 128, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return image.save(path, "png");
        };
    });
    // Fills in the dialog once it runs; the answer then takes the service's notice.
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QShareConfirm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("_txTitle")->setText("北欧风");
        dialog->findChild<QCheckBox*>("checkBox")->setChecked(true);
        dialog->findChild<QPushButton*>("_btnSubmit")->click();
    });
    MessageBoxAnswer answer;
    // The click returns only after the dialog has closed, so the timer and the answer above must
    // be in place first.
    panel.findChild<QPushButton*>("_btnShareRes")->click();
    EXPECT_EQ(answer.seen().icon, QMessageBox::Information);
    EXPECT_EQ(answer.seen().parent, &panel);
    QStringList uploads;
    for (const QJsonObject& request : standIn.requests())
        uploads.append(request.value("path").toString());
    // Comparing the whole list also proves that sharing sent exactly one request.
    EXPECT_EQ(uploads, QStringList({"/v2/upload_shared_res.ashx"}));
}

TEST_F(QHomeObjectEditWidgetTest, AnImportTheConverterRefusesShowsItsReasonAndChangesNothing)
{
    panel.setCurrentEntity(object, nullptr);
    auto* share = panel.findChild<QPushButton*>("_btnShareRes");
    // The button is set by hand, so the check at the end shows that the refused import did not
    // touch it.
    share->setEnabled(false);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.fbx");
    ASSERT_TRUE(writeFileBytes("Kaydara FBX Binary  \0 not really", path));
    chooseFileWhenAsked(path);
    MessageBoxAnswer answer;
    panel.findChild<QPushButton*>("_btnImportFBX")->click();
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answer.seen().title, "导入的模型数据不正确");
    EXPECT_EQ(answer.seen().text, QStringLiteral("无法读取这个 FBX 文件：文件已损坏，或不是本软件支持的 FBX 7 格式（二进制或文本），"
                                                 "或者文件中没有模型网格。"));
    EXPECT_TRUE(furniture->customModel().isEmpty());
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_FALSE(share->isEnabled());
}

TEST_F(QHomeObjectEditWidgetTest, AnImportWhoseObjectEndsWhileChoosingTheFileDoesNothing)
{
    panel.setCurrentEntity(object, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.fbx");
    ASSERT_TRUE(writeFileBytes("not a model", path));
    // Ends the 3D object while the panel is still waiting for the file dialog.
    chooseFileWhenAsked(path, [this] {
        delete object;
        object = nullptr;
    });
    MessageBoxAnswer answer(1000);
    panel.findChild<QPushButton*>("_btnImportFBX")->click();
    // The file is no model, so an import that went ahead would have had something to report; no
    // message means it stopped before that.
    EXPECT_FALSE(answer.seen().shown) << answer.seen().text.toStdString();
    EXPECT_EQ(panel.currentObject.get(), nullptr);
    EXPECT_TRUE(furniture->customModel().isEmpty());
}
