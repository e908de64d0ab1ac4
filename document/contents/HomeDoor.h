#pragma once

#include "document/walls/WallAttachment.h"

// A door in a wall. doorType: 0 single hinged, 1 double hinged, 2 double sliding, 3 single
// sliding. openType: 0 and 1 open towards the wall's face 0 (the -y side of the opening's
// frame), 2 and 3 towards face 1; a single hinged door of 0 or 2 hinges at the far edge
// (x = width), of 1 or 3 at the near edge (x = 0).
class HomeDoor : public WallAttachment {
public:
    enum DoorType { SingleHinged = 0, DoubleHinged = 1, DoubleSliding = 2, SingleSliding = 3 };

    HomeDoor();

    REFLECTED_CLASS(HomeDoor, 2)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 2; }
    // The opening's rectangle grown to hold the swing of the leaves.
    OrientedRect2d bounds() const override;

    int getDoorType() const { return m_doorType; }
    int getOpenType() const { return m_openType; }
    // fieldChanged for "doorType", and with it geometryChanged.
    void setDoorType(int type);
    void nextDoorType();
    // geometryChanged only.
    void setOpenType(int type);
    // A double hinged door alternates between the two opening sides.
    void nextOpenType();

private:
    int m_doorType = SingleHinged;
    int m_openType = 0;
};
