/*
 * Rejects bounds flagged empty, then those without any size.
 */
#include "document/home/PlanExtent.h"

#include "foundation/geometry/OrientedRect2d.h"

bool hasPlanExtent(const OrientedRect2d& bounds)
{
    if (bounds.isEmpty() || bounds.localBox().isEmpty())
        return false;
    const Vector2 size = bounds.size();
    // One positive side suffices: 5 by 0 counts.
    return size.x > 0 || size.y > 0;
}
