/*
 * Gives a wall opening a door's kind, opening side and starting size, and widens its plan bounds
 * by the swing of the leaves.
 */
#include "document/contents/HomeDoor.h"

HomeDoor::HomeDoor()
{
    // The kind and the way it opens are drawn in the plan and built in 3D.
    markGeometryField("doorType");
    markGeometryField("openType");
    m_width = 0.8f;
    m_height = 2.0f;
    m_vposition = 0;
}

void HomeDoor::declareFields(ClassDefinitionBase& d)
{
    WallAttachment::declareFields(d);
    d.addIntField("doorType", &HomeDoor::m_doorType, SingleHinged, SingleSliding);
    d.addIntField("openType", &HomeDoor::m_openType, 0, 3);
}

OrientedRect2d HomeDoor::bounds() const
{
    OrientedRect2d rect = WallAttachment::bounds();
    if (rect.isEmpty())
        return rect;
    // Points are in the opening's own frame. A single leaf reaches a full width out: 0.8 wide with
    // openType 0 adds (0.8, -0.8). Double leaves are half as wide and reach 0.4. Sliding doors add
    // nothing.
    const float w = m_width;
    if (m_doorType == SingleHinged) {
        switch (m_openType) {
        case 0: rect.extend(Vector2(w, -w)); break;
        case 1: rect.extend(Vector2(0, -w)); break;
        case 2: rect.extend(Vector2(w, w)); break;
        case 3: rect.extend(Vector2(0, w)); break;
        default: break;
        }
    } else if (m_doorType == DoubleHinged) {
        if (m_openType == 0 || m_openType == 1)
            rect.extend(Vector2(0, -w / 2));
        else if (m_openType == 2 || m_openType == 3)
            rect.extend(Vector2(0, w / 2));
    }
    return rect;
}

void HomeDoor::setDoorType(int type)
{
    setScalarField("doorType", type);
}

void HomeDoor::nextDoorType()
{
    setDoorType((m_doorType + 1) % 4);
}

void HomeDoor::setOpenType(int type)
{
    m_openType = type;
    geometryChanged.emit(this);
}

void HomeDoor::nextOpenType()
{
    // A double hinged door steps by two, 0 to 2 to 0 or 1 to 3 to 1; other kinds go through all
    // four values.
    setOpenType((m_openType + 1 + (m_doorType == DoubleHinged ? 1 : 0)) % 4);
}
