#pragma once

#include "RunningProgramFixture.h"
#include "plan2d/PlanDriver.h"

#include "document/home/HomeDesignLayer.h"
#include "ui/Q2DMainFrame.h"
#include "ui/QLayerManager.h"
#include "ui_QLayerManager.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeWidget>

#include <memory>

// The running program switched between its plan and its 3D view as the user switches them,
// with a driver of the plan's mouse while the plan shows.
class ViewModesFixture : public RunningProgramFixture {
protected:
    Q2DMainFrame* frame2d() const { return static_cast<Q2DMainFrame*>(window->frame2D()); }
    void in2D()
    {
        if (!frame2d()->isVisible())
            window->form()->_btn2d->click();
        tick();
        QApplication::processEvents();
        plan = std::make_unique<PlanDriver>(frame2d()->view());
    }
    void in3D()
    {
        if (!view()->isVisible())
            ASSERT_NO_FATAL_FAILURE(show3D());
        tick();
    }

    // Opens the layer manager's menu on the layer and chooses the entry.
    static void chooseLayerEntry(HomeDesignLayer* layer, const QString& text)
    {
        QLayerManager* manager = QLayerManager::instance();
        QTreeWidget* tree = manager->form()->_treLayerStruct;
        QTreeWidgetItem* item = manager->itemOf(layer);
        ASSERT_NE(item, nullptr);
        const QPoint at = tree->visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        ASSERT_EQ(manager->currentLayer(), layer);
        manager->contextMenu()->hide();
        for (QAction* action : manager->contextMenu()->actions())
            if (action->text() == text)
                return action->trigger();
        ADD_FAILURE() << "no layer entry " << text.toStdString();
    }

    std::unique_ptr<PlanDriver> plan;
};
