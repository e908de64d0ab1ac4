/*
 * Passes a point's own geometry signal on to its line; a point without an owner reports nothing.
 */
#include "document/wiring/HomeLinePoint.h"

#include "document/wiring/HomeLineBase.h"

HomeLinePoint::HomeLinePoint()
{
    geometryChanged.connect(this, &HomeLinePoint::onOwnGeometryChanged, 0.5f);
}

void HomeLinePoint::declareFields(ClassDefinitionBase& d)
{
    HomeAtWallObject::declareFields(d);
}

void HomeLinePoint::onWallChanged()
{
    if (m_owner)
        m_owner->notifyPointChanged(this);
}
