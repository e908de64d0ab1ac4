#pragma once

#include "scene3d/BoxScene.h"

#include "document/home/HomeDocument.h"
#include "foundation/DeferredCallQueue.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/Q3DOperateFrame.h"
#include "ui/properties/PropertyManager.h"
#include "ui/q3dopwidget.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include "ui_q3dopwidget.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <memory>

// The 3D toolbar over the real services of the 3D view: the view service with a camera-ray
// view, the selection, the undo list, the property manager and the editor application with
// a visible side panel 742 pixels high. The one current document holds only its defaults;
// the boxes of BoxSceneFixture live in a document of their own, so the toolbar's cubes and
// layers never meet them.
class Toolbar3dFixture : public BoxSceneFixture
{
protected:
    void SetUp() override
    {
        if (!HomeDocument::current()) {
            HomeDocument::createCurrent();
        } else {
            HomeDocument::current()->clear();
            HomeDocument::current()->createDefaults();
        }
        BoxSceneFixture::SetUp();
        // The moulding tools read their profiles from the program's data folder.
        QDir(programPath(".")).mkpath("data");
        for (const char* file : {"decorate_bezier_data.xml", "footer_line_bezier_data.xml"})
            QFile::copy(QApplication::applicationDirPath() + "/data/" + file, programPath(QString("data/") + file));
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->registerService(&editor, Object3DEditor::Identifier);
        registry->registerService(&editorApp, IEditorApp::kServiceId);
        registry->registerService(&properties, IPropertyManager::serviceId);
        sidePanel.resize(Q3DOperateFrame::PanelWidth, 742);
        sidePanel.show();
        editorApp.set3DOperationPanel(&sidePanel);
        toolbar = std::make_unique<q3dopwidget>();
    }
    void TearDown() override
    {
        toolbar.reset();
        editorApp.show3DOperationPanel(nullptr);
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        BoxSceneFixture::TearDown();
    }

    Ui::q3dopwidget& form() const { return *toolbar->form(); }
    IView3DEventHandler* slot(int index) const { return service.handler(index); }
    // The menu entry with the text, as the user chooses it.
    static void choose(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
    void pressKey(int virtualKey)
    {
        View3DKeyEvent event{virtualKey, 0};
        service.keyPressed(&event);
    }
    // The application tick's share of the work: what was posted runs now.
    static void nextTick() { DeferredCallQueue::run(); }
    std::vector<QString> checkedModeButtons() const
    {
        std::vector<QString> checked;
        for (QToolButton* button : {form()._btnSelect, form()._btnMove, form()._btnRotate, form()._btnScale})
            if (button->isChecked())
                checked.push_back(button->objectName());
        return checked;
    }

    Object3DEditor editor;
    IEditorApp editorApp;
    PropertyManager properties;
    QOperationPanel sidePanel;
    std::unique_ptr<q3dopwidget> toolbar;
};
