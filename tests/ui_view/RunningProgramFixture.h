#pragma once

#include "BoxModel.h"
#include "app/ServiceCleanup.h"
#include "support/MessageBoxAnswer.h"

#include "app/Domivo.h"
#include "app/ProgramRegistration.h"
#include "app/Services.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/walls/HomeWall.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"
#include "render/window/Q3DView.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/CameraHandler.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/Q3DOperateFrame.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QMaterialWidget.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/properties/QColorPropertyRow.h"
#include "ui_Domivo.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/ShellResources.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The program as `main` runs it once the login has succeeded, on the X server: the program's
// classes, 3D creators and panels registered, the shell's resources and style sheet, the
// engine, the eleven services and the shown main window. The application tick is run by hand
// (tick()), so a test decides when deferred calls run and when a frame is drawn.
//
// The program folder is a fresh one that lends the build's shipped folders: what the window
// writes into its state folder stays with the test.
class RunningProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        const QDir shipped(QCoreApplication::applicationDirPath());
        for (const char* folder : {"data", "engine", "facility3d", "innersymbol", "help", "icon"})
            QFile::link(shipped.filePath(folder), programDir.filePath(folder));
        for (const char* file : {"fversion.dat", "ui_def_geometry.dat"})
            QFile::copy(shipped.filePath(file), programDir.filePath(file));
        QDir(programDir.path()).mkdir(QStringLiteral("appState"));
        setAppDir(programDir.path());

        registerProgramClasses();
        initShellResources();
        applyAppStyle(*qApp);
        RenderEngine::instance();
        IView3DService::setCameraHandlerCreator(createCameraHandler);
        createServices();
        // The document is the one of the run: a test after another in the same process gets
        // it empty, with its defaults, announced to the new services as a first start does.
        if (HomeDocument* document = HomeDocument::current()) {
            document->clear();
            document->createDefaults();
            documentChanged.emit(document);
        }
        window = std::make_unique<Domivo>();
        window->show();
        window->setGeometry(20, 20, 1200, 820);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        tick(); // the document comes on the first tick
        ASSERT_NE(HomeDocument::current(), nullptr);
    }

    void TearDown() override
    {
        // The window closes as the user closes it, so that the tools leave their slots and
        // the entities end before the engine's window; a design the test changed is dropped.
        if (window) {
            // Profile edits a test left unapplied are dropped too, unasked.
            for (QBezierCurveEditor* editor : window->findChildren<QBezierCurveEditor*>())
                editor->close();
            std::unique_ptr<MessageBoxAnswer> discard;
            if (window->isModified())
                discard = std::make_unique<MessageBoxAnswer>(5000, QMessageBox::Discard);
            window->close();
            finishWork();
        }
        window.reset();
        EmbedFileManager::instance().clear();
        endRegisteredServices();
        RenderEngine::resetInstance();
        initAppDir();
    }

    // One application tick: the deferred calls, then the engine's frame step.
    static void tick()
    {
        DeferredCallQueue::run();
        if (RenderEngine* engine = RenderEngine::existing())
            engine->frameStep();
    }

    // Runs the events and the ticks until the window's work is done: a design read, emptied or
    // made, or the window's close. A minute is a deadline only a fault reaches.
    void finishWork()
    {
        QElapsedTimer waited;
        waited.start();
        while (window->isBusy() && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            tick();
        }
        ASSERT_FALSE(window->isBusy());
    }
    // Opens the file as the file menu does, and waits until the design is whole or refused.
    void openFile(const QString& path)
    {
        window->doOpen(path);
        finishWork();
    }

    // Presses "3D" and waits until the engine has started in the 3D view and its render
    // window has the inner widget's size: as long as a loaded machine needs, up to a minute,
    // which only a fault reaches.
    void show3D()
    {
        window->form()->_btn3d->click();
        QElapsedTimer clock;
        clock.start();
        RenderEngine* engine = RenderEngine::instance();
        while (clock.elapsed() < 60000) {
            QTest::qWait(20);
            tick();
            const QSize wanted = view()->renderWidget()->size();
            if (engine->isInitialised() && engine->windowSize().width == wanted.width()
                && engine->windowSize().height == wanted.height())
                break;
        }
        ASSERT_TRUE(engine->isInitialised());
    }

    Q3DOperateFrame* frame3D() const { return window->frame3D(); }
    Q3DView* view() const { return frame3D()->view(); }
    template <class W = QToolButton>
    W* widget(const char* name) const
    {
        W* found = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The 3D toolbar's button that shows the text, as the user finds it.
    QToolButton* button(const QString& text) const
    {
        for (QToolButton* found : frame3D()->findChildren<QToolButton*>())
            if (found->text() == text)
                return found;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // The entry of a toolbar button's menu.
    QAction* menuEntry(const QString& buttonText, const QString& entry) const
    {
        QToolButton* owner = button(buttonText);
        if (owner && owner->menu())
            for (QAction* action : owner->menu()->actions())
                if (action->text() == entry)
                    return action;
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
        return nullptr;
    }
    static Object3DEditor* selection()
    {
        return dynamic_cast<Object3DEditor*>(ServiceRegistry::instance()->getService(Object3DEditor::Identifier));
    }
    static HomeScene3d* scene3d()
    {
        return dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    }
    Q3dObjectOpFrame* selectionFrame() const { return window->findChild<Q3dObjectOpFrame*>(); }

    // The text box of the current material's row for the field, in the material panel.
    QLineEdit* materialColourEdit(const char* field) const
    {
        Q3dObjectOpFrame* frame = selectionFrame();
        if (!frame)
            return nullptr;
        for (QColorPropertyRow* row : frame->materialWidget()->findChildren<QColorPropertyRow*>())
            if (row->isVisibleTo(frame) && row->field() && row->field()->name == field)
                return row->lineEdit();
        return nullptr;
    }

    static ICommandManager* commands() { return ICommandManager::service(); }
    static HomeDocument* document() { return HomeDocument::current(); }

    // Ticks until the engine has drawn the frame a change asked for, then reads the window.
    // Only a frame that never comes waits out the deadline: on a machine busy with other
    // tests, a frame waits its turn behind the design's build.
    Ogre::Image nextFrame()
    {
        RenderEngine* engine = RenderEngine::instance();
        FrameCounter counter;
        RenderEngine::frameSignal.connect(&counter, &FrameCounter::onFrame);
        for (QDeadlineTimer deadline(30000); counter.frames == 0 && !deadline.hasExpired();) {
            QTest::qWait(5);
            tick();
        }
        RenderEngine::frameSignal.disconnect(&counter, &FrameCounter::onFrame);
        EXPECT_EQ(counter.frames, 1);
        Ogre::RenderWindow* target = engine->renderWindow();
        Ogre::Image shown(Ogre::PF_BYTE_RGBA, target->getWidth(), target->getHeight());
        target->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
        return shown;
    }

    // The view as it shows now, drawn again as when its window is uncovered: after a step that
    // changes nothing in the view no frame comes by itself.
    Ogre::Image currentFrame()
    {
        RenderEngine::requestFrame();
        return nextFrame();
    }

    // The pixel of the view where the world point shows, as a mouse click there would hit it.
    static QPoint screenPoint(const Ogre::Vector3& world)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(world);
        return QPoint(int(std::lround(p.x)) + 1, int(std::lround(p.y)) + 1);
    }
    static QColor colourAt(const Ogre::Image& image, const QPoint& at)
    {
        const Ogre::ColourValue c = image.getColourAt(size_t(at.x()), size_t(at.y()), 0);
        return QColor::fromRgbF(double(c.r), double(c.g), double(c.b));
    }
    static QImage toQImage(const Ogre::Image& image)
    {
        QImage shown(int(image.getWidth()), int(image.getHeight()), QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                shown.setPixelColor(x, y, colourAt(image, QPoint(x, y)));
        return shown;
    }

    // A left click of the 3D view's inner native widget where the world point shows.
    void clickAt(const Ogre::Vector3& world)
    {
        QTest::mouseClick(view()->renderWidget(), Qt::LeftButton, Qt::NoModifier, screenPoint(world));
    }

    // Keeps a picture of the 3D work area: the widgets as Qt draws them, with the engine's
    // last frame where the view's native window is (a grab of the widgets leaves it blank,
    // and a grab of the screen may show other programs' windows).
    void keepScreenshot(const QString& name)
    {
        const Ogre::Image frame = currentFrame();
        QImage shot = frame3D()->grab().toImage();
        {
            QPainter painter(&shot);
            const QPoint corner = view()->renderWidget()->mapTo(frame3D(), QPoint(0, 0));
            painter.drawImage(corner, toQImage(frame));
        }
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        const QString file = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/work_area_") + name + ".png";
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }

    // Where the fixture design's things stand (metres, z up).
    static Ogre::Vector3 boxCentre() { return Ogre::Vector3(3.0f, 3.0f, 0.4f); }
    static Ogre::Vector3 lampPosition() { return Ogre::Vector3(4.6f, 3.2f, 2.4f); }

    // Writes the fixture design and opens it as the user would: a room of 6 x 5 m with a
    // wall behind it holding a door, a furniture object whose custom model is an imported
    // 1 x 0.6 x 0.8 m box whose one part is named "箱体", and a spot lamp. The engine must run
    // (the box's mesh is written from engine buffers). The camera then looks at the box
    // from 3 m in front of it at eye height.
    void openFixtureDesign()
    {
        HomeDocument* doc = document();
        auto* wall = new HomeWall;
        wall->setPosition1(Vector2(0, 5), true);
        wall->setPosition2(Vector2(6, 5));
        wall->setDirection(HomeWall::AlongX);
        wall->setThickness(0.2f);
        auto* door = new HomeDoor;
        door->setPosition(1.0f);
        door->setWidth(0.9f);
        wall->addAttachment(door);
        doc->addEntity(wall);

        auto* room = new HomeArea;
        for (const Vector2& corner : {Vector2(0, 0), Vector2(6, 0), Vector2(6, 5), Vector2(0, 5)}) {
            auto* point = new HomeAreaPoint;
            point->setPositionSilently(corner);
            room->addPoint(point);
        }
        doc->addEntity(room);

        EmbedFileManager& files = EmbedFileManager::instance();
        const QByteArray mesh = boxMesh(Ogre::Vector3(1.0f, 0.6f, 0.8f));
        const QString meshName = files.addFile(mesh, QString::fromLatin1(kMeshExtension));
        FbxObjectEntity part;
        part.setRefMesh(meshName);
        part.setObjectName(QStringLiteral("箱体"));
        std::vector<FbxObjectEntity*> parts{&part};
        const QString model = files.addFile(partListBytes(parts), QString::fromLatin1(kPartListExtension));
        auto* box = new HomeObject;
        box->setSymbolUrl(QStringLiteral("/innersymbol/tv_cabinet.dxf"));
        box->setPosition3d(Ogre::Vector3(boxCentre().x, boxCentre().y, 0));
        // Given before the object is shown: the materials of the symbol's own model, which a
        // later change of model drops to whoever records that change, are never made.
        box->setCustomModel(model, nullptr);
        doc->addEntity(box);

        auto* lamp = new HomeLampLight;
        lamp->setPosition3d(lampPosition());
        doc->addEntity(lamp);

        const QString path = programDir.filePath(QStringLiteral("房间.homx"));
        ASSERT_TRUE(doc->save(path));
        openFile(path);
        ASSERT_EQ(window->path(), path);
        lookAt(boxCentre());
    }

    // Puts the camera the distance in front of (below y of) the point at eye height, looking
    // at it.
    static void lookAt(const Ogre::Vector3& point, float distance = 3.0f)
    {
        const Ogre::Vector3 eye(point.x, point.y - distance, 1.6f);
        ViewGlobals::setCameraPosition(eye);
        ViewGlobals::setCameraDirection(point - eye);
    }

    // The 3D object of the first alive entity of the type in the current design.
    template <class Entity>
    static ObjectBase3d* objectOf()
    {
        for (ObjectBase3d* object : scene3d()->objects()) {
            HomeEntityBase* entity = object->entity();
            if (entity && entity->typeId() == Entity::kTypeId && entity->isAlive())
                return object;
        }
        return nullptr;
    }

    struct FrameCounter {
        int frames = 0;
        void onFrame(float) { ++frames; }
    };

    QTemporaryDir programDir;
    std::unique_ptr<Domivo> window;
};
