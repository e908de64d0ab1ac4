#pragma once

#include "document/wiring/HomeAtWallObject.h"

class HomeLineBase;

// A corner of a power line, hung on a wall face or placed freely. It belongs to its line.
class HomeLinePoint : public HomeAtWallObject {
public:
    HomeLinePoint();

    REFLECTED_CLASS(HomeLinePoint, 22)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 32768; }
    OrientedRect2d rectInPlane() override { return sizeRect(0.005f, 0.005f); }
    // Tells the line that this point moved (also when its wall moved it).
    void onWallChanged();

    HomeLineBase* owner() const { return m_owner; }
    // The line holding it and its place in the line's list, which the line keeps up to date.
    void setOwner(HomeLineBase* owner, int index = -1)
    {
        m_owner = owner;
        m_index = index;
    }
    int indexInOwner() const { return m_index; }
    // Re-targets the wall only: the world values read from the file stand.
    void resolveWallReference(const SaveIdMap& saveIds) { resolveWall(saveIds); }

private:
    void onOwnGeometryChanged(HomeEntityBase*) { onWallChanged(); }

    HomeLineBase* m_owner = nullptr;
    int m_index = -1;
};
