#include "RunningProgramFixture.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnvCube.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "plan2d/IPropertyManager.h"
#include "scene3d/building/Wall3dAttachement.h"
#include "scene3d/building/Wall3dObject.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "ui/LampSwitch.h"
#include "ui/QSymbolBrowser.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "widgets/QOperationPanel.h"

namespace {

// The running program at its first size, with one thing of every kind the side panels show.
class FormsFitGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        // The size a first start opens with, from the shipped file.
        ASSERT_TRUE(window->restoreGeometry(readFileBytes(appFilePath("/ui_def_geometry.dat"))));
        ASSERT_EQ(window->size(), QSize(1200, 760));
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        HomeDocument* doc = document();
        wall = dynamic_cast<HomeWall*>(objectOf<HomeWall>()->entity());
        auto* opening = new HomeWindow;
        opening->setPosition(4.0f);
        wall->addAttachment(opening);
        auto* pillar = new HomePillar;
        pillar->setPosition({5, 1});
        doc->addEntity(pillar);
        auto* ceiling = new HomeCeiling;
        ceiling->setPosition3d({2, 2, 2.6f});
        doc->addEntity(ceiling);
        auto* point = new HomePointLight;
        point->setPosition3d({1, 3, 2.4f});
        doc->addEntity(point);
        auto* text = new HomeText;
        doc->addEntity(text);
        auto* profile = dynamic_cast<BezierCurveLine2d*>(
            EntityBase::createFromXmlFile(appFilePathLocal8("/data/decorate_bezier_data.xml")));
        ASSERT_NE(profile, nullptr);
        auto* moulding = new HomeDecorateLine(profile);
        moulding->setAttachEntity(wall, 3);
        moulding->setLength(3);
        doc->addEntity(moulding);
        auto* box = new HomePowerBox;
        box->attachToWall(wall, 0, {3.0f, 1.6f});
        doc->addEntity(box);
        auto* panel = new HomePowerPanel;
        panel->attachToWall(wall, 0, {2.0f, 1.2f});
        doc->addEntity(panel);
        auto* sphere = new HomeEnvCube;
        sphere->setPosition3d({3, 2, 1.4f});
        doc->addEntity(sphere);
        sphere->setVisible(true, true);
        tick();
    }

    // Every fault of the window and the windows it shows, with where it was seen.
    void expectWhole(const std::string& where)
    {
        QApplication::processEvents();
        for (const std::string& fault : cutTexts(window.get()))
            ADD_FAILURE() << where << ": " << fault;
    }
    // Every text the 3D side panel shows reads clearly on the ground it stands on, whichever
    // panel it is: at least the 4.5 : 1 that the accessibility guidelines ask of small text.
    void expectReadable(const std::string& where)
    {
        QApplication::processEvents();
        for (QLabel* label : frame3D()->operationPanel()->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const double contrast = textcontrast::shownContrast(label);
            if (contrast == 0)
                continue; // scrolled out of its pane
            EXPECT_GE(contrast, 4.5) << where << ": \"" << label->text().toStdString() << "\" ("
                                     << label->objectName().toStdString() << ") reads at " << contrast << " : 1";
        }
    }
    // Keeps a picture of the window that shows the widget, for a look.
    static void keepWindowShot(QWidget* shown, const std::string& name)
    {
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        const QString file = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/fit_") + QString::fromStdString(name) + ".png";
        EXPECT_TRUE(shown->window()->grab().save(file)) << file.toStdString();
    }

    HomeWall* wall = nullptr;
};

} // namespace

// A walk through the main window at the size of a first start: the title bar, both work
// areas with their tool strips, and the side panel of every kind of thing selected in 3D,
// whose texts must also read clearly.
TEST_F(FormsFitGlTest, EveryTextOfTheMainWindowShowsWholeAtTheFirstSize)
{
    for (ObjectBase3d* object : scene3d()->objects()) {
        std::vector<ObjectBase3d*> selectable{object};
        if (auto* walled = dynamic_cast<Wall3dObject*>(object))
            selectable.insert(selectable.end(), walled->children().begin(), walled->children().end());
        for (ObjectBase3d* picked : selectable) {
            const std::string kind = picked->entity() ? picked->entity()->className() : "?";
            selection()->select(picked, picked->sceneNode(), nullptr);
            tick();
            expectWhole("3D, " + kind + " selected");
            expectReadable("3D, " + kind + " selected");
            keepScreenshot(QString::fromStdString("fit_" + kind));
        }
    }
    selection()->select(nullptr, nullptr, nullptr);
    for (const char* panel : {"环境光照", "图层管理", "设置"}) {
        button(QString::fromUtf8(panel))->click();
        tick();
        expectWhole(std::string("3D, ") + panel);
        expectReadable(std::string("3D, ") + panel);
    }

    window->form()->_btn2d->click();
    tick();
    expectWhole("2D");
    keepWindowShot(window.get(), "2d");
    widget("_btnLayers")->click();
    expectWhole("2D, 图层");
    IPropertyManager* properties = IPropertyManager::service();
    std::vector<HomeEntityBase*> entities;
    document()->collectEntities(entities, 0);
    entities.insert(entities.end(), wall->attachments().begin(), wall->attachments().end());
    for (HomeEntityBase* entity : entities) {
        properties->showEntityProperties(entity, window->geometry().center());
        expectWhole(std::string("2D, ") + entity->className() + " selected");
        if (QWidget* panel = window->findChild<QPropertiesPanel*>(); panel && panel->isVisible())
            keepWindowShot(panel, std::string("2d_") + entity->className());
    }
}

// The message boxes of the program as it shows them, one of each kind (a question with three
// answers, errors with long texts): every text whole.
TEST_F(FormsFitGlTest, EveryKindOfMessageBoxShowsItsTextsWhole)
{
    const QString notADesign = programDir.filePath(QStringLiteral("笔记.homx"));
    ASSERT_TRUE(writeFileBytes("this is no design", notADesign));
    const QString notADrawing = programDir.filePath(QStringLiteral("笔记.dxf"));
    ASSERT_TRUE(writeFileBytes("this is no drawing", notADrawing));
    // An edit, so that closing asks.
    std::vector<HomeEntityBase*> lamps;
    document()->collectEntities(lamps, HomePointLight::kTypeId);
    ASSERT_FALSE(lamps.empty());
    toggleLampSwitch(lamps.front());
    expectMessageBoxWhole("the save prompt", [&] { window->close(); });
    expectMessageBoxWhole("a missing file", [&] { window->doOpen(programDir.filePath(QStringLiteral("无此文件.homx"))); });
    expectMessageBoxWhole("a file that is no design", [&] { openFile(notADesign); });
    window->form()->_btn2d->click();
    tick();
    expectMessageBoxWhole("a drawing refused", [&] { QSymbolBrowser::instance()->importDxfFile(notADrawing); });
}
