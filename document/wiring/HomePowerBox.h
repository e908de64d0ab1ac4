#pragma once

#include "document/wiring/HomeAtWallObject.h"

// A distribution box hung on a wall face: 0.5 m wide, 0.35 m high.
class HomePowerBox : public HomeAtWallObject {
public:
    HomePowerBox();

    REFLECTED_CLASS(HomePowerBox, 19)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 4096; }
    OrientedRect2d rectInPlane() override { return sizeRect(0.25f, 0.175f); }

    float ampereLimit() const { return m_ampereLimit; }

private:
    float m_ampereLimit = 80.0f;
};
