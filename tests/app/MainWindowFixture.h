#pragma once

#include "ModalScript.h"

#include "app/Domivo.h"
#include "ServiceCleanup.h"
#include "app/Services.h"
#include "document/contents/HomePillar.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TempAppDir.h"
#include "plan2d/IViewService2D.h"
#include "ui/GraphicsDeviceCheck.h"
#include "ui/Q3DOperateFrame.h"
#include "ui/RecentFile.h"
#include "ui_Domivo.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

// Runs the event loop (and with it the application tick) for about ms milliseconds.
inline void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Closes the window as its close button does and runs the event loop, tick and all, until its
// design has been taken down behind it: whether it closed for good. A minute is a deadline only
// a fault reaches.
inline bool closeForGood(Domivo& window)
{
    window.close();
    QDeadlineTimer deadline(60000);
    while (window.isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !window.isBusy() && !window.isVisible() && !window.frame2D();
}

// What a message box showed when a script step met it.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// A step that notes the message box and presses one of its buttons.
inline ModalScript::Step pressInBox(SeenBox* seen, QMessageBox::StandardButton answer)
{
    return [seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informativeText = box->informativeText();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        QAbstractButton* button = box->button(answer);
        if (button)
            button->click();
        else
            box->reject();
    };
}

// A step that picks the file in a file dialog, or cancels it when file is empty.
inline ModalScript::Step chooseInDialog(const QString& file)
{
    return [file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        if (QFileInfo(QFileInfo(file).path()).isDir())
            dialog->setDirectory(QFileInfo(file).path());
        // The dialog lists the folder in the background and may clear a name typed before the
        // listing is in; the name goes in once it has settled.
        QPointer<QFileDialog> guarded(dialog);
        QTimer::singleShot(100, dialog, [guarded, file] {
            // selectFile leaves a focused name field alone, so the path is typed into it.
            if (auto* edit = guarded->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(file);
            else
                guarded->selectFile(file);
            QMetaObject::invokeMethod(guarded, "accept");
            // A name the dialog itself refuses leaves it open; the test must not hang on it.
            QTimer::singleShot(500, guarded, [guarded] {
                if (guarded && guarded->isVisible())
                    guarded->reject();
            });
        });
    };
}

// A shown main window over a fresh program folder, with the services and the document.
struct MainWindowFixture : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<Domivo> window;

    void SetUp() override
    {
        if (!IViewService2D::service())
            createServices();
        window = std::make_unique<Domivo>();
        // The offscreen platform has no native window for the engine to open in.
        window->frame3D()->setEngineStart([] { return true; });
        window->show();
        DeferredCallQueue::run(); // the document comes on the tick after the window
        ASSERT_NE(HomeDocument::current(), nullptr);
        // The one document and the one recent list of the run outlive each test's window.
        document()->clear();
        document()->createDefaults();
        RecentFile::instance()->clear();
        RecentFile::instance()->fillMenu(window->mainMenu());
    }
    void TearDown() override
    {
        setDeviceInvalidCheck({});
        window.reset();
        // The document outlives the services it registered its entities with.
        document()->clear();
        endRegisteredServices();
    }

    Ui::DomivoClass& form() const { return *window->form(); }
    static HomeDocument* document() { return HomeDocument::current(); }
    static ICommandManager* commands() { return ICommandManager::service(); }

    // A pillar added as an undoable step, which marks the design modified.
    HomePillar* addPillar()
    {
        auto* pillar = new HomePillar;
        document()->addEntity(pillar);
        commands()->push(new CreateEntityCommand(pillar, false));
        return pillar;
    }
    // Saves the design under a new path through the save dialog, which clears the mark.
    void saveAs(const QString& file)
    {
        ModalScript script;
        script.then(chooseInDialog(file));
        window->onSaveAs();
        waitForWork();
        ASSERT_EQ(window->path(), file);
    }
    // Runs the event loop, tick and all, until the window's work is done: a design read, emptied
    // or made, or the window's close. A minute is a deadline only a fault reaches.
    void waitForWork()
    {
        QDeadlineTimer deadline(60000);
        while (window->isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(window->isBusy());
    }
    // Opens the file as the file menu does, and waits until the design is whole or refused.
    void open(const QString& file)
    {
        window->doOpen(file);
        waitForWork();
    }
    // New, as the file menu does, and waits until the design is emptied.
    void newDesign()
    {
        window->onNewFile();
        waitForWork();
    }
    // Closes the window as its close button does: whether it closed for good, the design taken
    // down behind it.
    bool closeWindow() { return closeForGood(*window); }
    int aliveEntities() const
    {
        std::vector<HomeEntityBase*> alive;
        document()->collectEntities(alive, 0);
        return int(alive.size());
    }
};
