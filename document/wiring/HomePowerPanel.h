#pragma once

#include "document/wiring/HomeAtWallObject.h"

// A socket or switch panel hung on a wall face; `type` picks its kind (its 3D look).
class HomePowerPanel : public HomeAtWallObject {
public:
    HomePowerPanel();

    REFLECTED_CLASS(HomePowerPanel, 21)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 16384; }
    OrientedRect2d rectInPlane() override { return sizeRect(0.043f, 0.043f); }

    int getType() const { return m_type; }
    // fieldChanged for "type"; the panel's geometry is unchanged.
    void setType(int type);

private:
    int m_type = 0;
};
