#pragma once

#include "document/contents/HomeObject.h"
#include "render/scene/EngineGuard.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreSceneNode.h>

// A placed object shown as its entity's local box, following position, orientation and scale
// as far as the engine can take them.
class PlacedObject3d : public ObjectBase3d
{
public:
    explicit PlacedObject3d(HomeObject* entity) : ObjectBase3d(entity, nullptr), object(entity) {}
    ~PlacedObject3d() override { delete box; }

    void build() override
    {
        box = new HouseBox(this, nullptr, 0);
        const Ogre::AxisAlignedBox local = object->localBox();
        box->setPosition(local.getMinimum());
        box->setScale(local.getSize());
    }
    void applyEntity(HomeEntityBase*) override
    {
        setNodePosition(sceneNode(), object->position3d());
        setNodeOrientation(sceneNode(), object->orientation());
        setNodeScale(sceneNode(), object->scale3d());
    }

    HomeObject* object;
    HouseBox* box = nullptr;
};
