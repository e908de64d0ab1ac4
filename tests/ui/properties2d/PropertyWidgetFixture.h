#pragma once

#include "document/SavedFields.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/walls/HomeWall.h"
#include "foundation/CommandManager.h"
#include "foundation/PropertyEditRecorder.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/IPropertyManager.h"
#include "support/ManualClock.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties2d/IPropertyWidget.h"
#include "ui/properties2d/QPropertiesPanel.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Entities made for one test, destroyed at its end unless they ended before.
class TestEntities
{
public:
    ~TestEntities()
    {
        for (WeakRef<HomeEntityBase>& entity : m_entities) {
            if (entity)
                entity->destroy();
        }
    }

    template<class T>
    T* add(T* entity)
    {
        m_entities.emplace_back(entity);
        return entity;
    }

    // A wall between the ends, its direction taken from them: equal y along X, equal x
    // along Y, else free.
    HomeWall* wall(const Vector2& p1, const Vector2& p2)
    {
        auto* wall = add(new HomeWall);
        wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : (p1.x == p2.x ? HomeWall::AlongY : HomeWall::Free));
        wall->setPosition1(p1, true);
        wall->setPosition2(p2);
        return wall;
    }

    // A room area with one corner per position, in order.
    HomeArea* area(std::initializer_list<Vector2> corners)
    {
        auto* area = add(new HomeArea);
        for (const Vector2& corner : corners) {
            auto* point = new HomeAreaPoint;
            point->setPositionSilently(corner);
            area->addPoint(point);
        }
        return area;
    }

private:
    std::vector<WeakRef<HomeEntityBase>> m_entities;
};


// The names of the form's editors (widgets whose names begin with "_") in the order Tab
// visits them.
inline QStringList tabOrder(QWidget* form)
{
    QStringList names;
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain()) {
        if (w->objectName().startsWith('_') && w->focusPolicy() & Qt::TabFocus && !names.contains(w->objectName()))
            names << w->objectName();
    }
    return names;
}

// The panel as the program makes it, with the registered property manager it reports to,
// and an undo history whose recorder runs on a clock the test moves.
class PropertyWidgetFixture : public ::testing::Test, protected ManualClock
{
protected:
    PropertyWidgetFixture()
    {
        ServiceRegistry::instance()->registerService(&manager, IPropertyManager::serviceId);
        panel = std::make_unique<QPropertiesPanel>();
        for (int typeId : QPropertiesPanel::kWidgetTypeIds) {
            if (IPropertyWidget* widget = panel->widgetFor(typeId))
                widget->setRecorder(&recorder);
        }
    }
    ~PropertyWidgetFixture() override
    {
        panel.reset();
        ServiceRegistry::instance()->reset();
    }

    // Shows the entity as a selection in the plan does and returns its widget.
    template<class Widget>
    Widget* show(HomeEntityBase* entity, const Vector2& screenPoint = Vector2(500, 300))
    {
        manager.showEntityProperties(entity, QPoint(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y)));
        auto* widget = dynamic_cast<Widget*>(panel->currentWidget());
        EXPECT_NE(widget, nullptr);
        return widget;
    }

    PropertyManager manager;
    ICommandManager commands;
    PropertyEditRecorder recorder{&commands, [this] { return now; }};
    TestEntities entities;
    std::unique_ptr<QPropertiesPanel> panel;
};
