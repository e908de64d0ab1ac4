#pragma once

#include "PlanFixture.h"

#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IPropertyManager.h"
#include "plan2d/tools/SelectTool.h"

#include <QGraphicsRectItem>
#include <memory>

// Stands in for the shell's property manager: records what the plan asks of it.
class FakePropertyManager : public IPropertyManager {
public:
    void refreshPropertyWidget() override { ++refreshes; }
    void showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint) override
    {
        shown = entity;
        point = globalPoint;
        ++shows;
    }
    bool isAutoShowProperties() override { return autoShow; }
    void showPropertiesPanel() override { ++panelShows; }
    QWidget* getPropertyWidget(EntityBase*, bool) override { return nullptr; }
    void buildPropertyMetadata() override {}
    void setPropertiesPanel(QPropertiesPanel*) override {}

    HomeEntityBase* shown = nullptr;
    QPoint point;
    int shows = 0;
    int refreshes = 0;
    int panelShows = 0;
    bool autoShow = true;
};

// The plan with the object editor registered and the select tool in the tool slot.
class SelectToolFixture : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
        editor = std::make_unique<IObjectEditor>();
        ServiceRegistry::instance()->registerService(editor.get(), IObjectEditor::kServiceId);
        editor->selectionChanged.connect([this](IObjectEditor*) { ++selectionChanges; });
        tool = createSelectTool();
        viewService.setHandler(tool->handler(), 1);
    }

    void TearDown() override
    {
        viewService.clearHandlers();
        tool.reset();
        editor.reset();
        PlanFixture::TearDown();
    }

    // An object 1 m wide and 0.5 m deep centred on the point.
    static HomeObject* addObject(const Vector2& centre, float rotation = 0)
    {
        auto* object = new HomeObject;
        object->setSymbolSize(Vector2(1000, 500));
        object->setPosition(centre);
        object->setRotation(rotation);
        doc()->addEntity(object);
        return object;
    }

    static HomePillar* addPillar(const Vector2& centre, const Vector2& size = Vector2(0.4f, 0.4f))
    {
        auto* pillar = new HomePillar;
        pillar->setPosition(centre);
        pillar->setSize(size);
        doc()->addEntity(pillar);
        return pillar;
    }

    // Moves to the point first, as a hand on the mouse does.
    void clickAt(const Vector2& at, Qt::KeyboardModifiers modifiers = {})
    {
        driver->move(at, modifiers);
        driver->click(at, Qt::LeftButton, modifiers);
    }
    // Press, moves in steps of pixels from the press pixel, release at the last step.
    void dragPixels(const Vector2& from, const std::vector<QPoint>& steps, Qt::KeyboardModifiers modifiers = {})
    {
        driver->move(from, modifiers);
        driver->press(from, Qt::LeftButton, modifiers);
        const QPoint start = driver->pixelAt(from);
        QPoint last = start;
        for (const QPoint& step : steps) {
            last = start + step;
            driver->movePixel(last, modifiers);
        }
        releasePixel(last, modifiers);
    }
    void releasePixel(const QPoint& pixel, Qt::KeyboardModifiers modifiers = {})
    {
        const Vector2 plan = Vector2(view()->QGraphicsView::mapToScene(pixel)) * (1.0f / 70);
        // The driver releases at plan points; the pixel of that point is the pixel itself.
        driver->release(plan, Qt::LeftButton, modifiers);
    }

    std::vector<HomeEntityBase*> selected() const { return editor->selectedEntities(); }

    FakePropertyManager properties;
    std::unique_ptr<IObjectEditor> editor;
    std::unique_ptr<SelectTool> tool;
    int selectionChanges = 0;
};

inline void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
