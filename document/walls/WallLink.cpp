/*
 * Builds one half of a wall joint and registers its components and the target's id as fields; the
 * weak reference to the target is not registered.
 */
#include "document/walls/WallLink.h"

#include "document/walls/HomeWall.h"

WallLink::WallLink(int selfComponent, HomeWall* target, int targetComponent)
    : m_selfComponent(selfComponent)
    , m_targetComponent(targetComponent)
{
    m_target.assign(target);
}

void WallLink::declareFields(ClassDefinitionBase& d)
{
    d.addIntField("selfComponent", &WallLink::m_selfComponent);
    d.addIntField("targetComponent", &WallLink::m_targetComponent);
    d.addIntField("targetId", &WallLink::m_targetId);
}
