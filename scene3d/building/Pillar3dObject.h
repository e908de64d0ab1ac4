#pragma once

#include "scene3d/building/MaterialBoxObject.h"

class HomePillar;

// A pillar: a box of the pillar's plan size centred on its position, as high as the walls.
class Pillar3dObject : public MaterialBoxObject
{
public:
    explicit Pillar3dObject(HomePillar* pillar);

    void applyEntity(HomeEntityBase* entity) override;

private:
    HomePillar* m_pillar;
};
