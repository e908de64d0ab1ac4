#pragma once

#include "PlanItems.h"
#include "PlanSamples.h"
#include "WallToolFixture.h"

#include "plan2d/QOpTip.h"

#include <vector>

// The plan for the placement tools: the tool under test sits in slot 1 as the tool panel
// installs it.
class PlaceToolFixture : public WallToolFixture {
protected:
    void TearDown() override
    {
        viewService.clearHandlers();
        WallToolFixture::TearDown();
    }

    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    // The pointer pixel in plan metres, as the tools see it.
    Vector2 pointer(const Vector2& at) const { return view()->mapToWorld(driver->pixelAt(at)); }

    // Placed (alive, not preview) entities of the type.
    template <class Entity>
    static std::vector<Entity*> placed()
    {
        std::vector<HomeEntityBase*> entities;
        doc()->collectEntities(entities, Entity::kTypeId);
        std::vector<Entity*> result;
        for (HomeEntityBase* entity : entities)
            result.push_back(static_cast<Entity*>(entity));
        return result;
    }

    // Whether the document still holds a preview entity.
    static bool hasPreviewEntity()
    {
        for (HomeEntityBase* entity : doc()->entities()) {
            if (entity->isPreview())
                return true;
        }
        return false;
    }

    // Whether the entity's plan item is shown.
    bool itemShown(const HomeEntityBase* entity) const
    {
        QBaseHomeGraphicsItem* item = itemOf(scene(), entity);
        return item && item->isVisible();
    }

    // Escape, then the two ticks that take the tool out.
    void escape()
    {
        driver->key(Qt::Key_Escape);
        PlanDriver::tick();
        PlanDriver::tick();
    }
};
