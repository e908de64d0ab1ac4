#pragma once

#include "scene3d/scene/ObjectBase3d.h"

// The 3D object of a wall opening; the in-plane tools need only its entity.
class OpeningObject : public ObjectBase3d
{
public:
    explicit OpeningObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    void applyEntity(HomeEntityBase*) override {}
};
