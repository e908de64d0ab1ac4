/*
 * Works out how far an opening can slide along its wall; other entities, and openings without a
 * wall, get no range.
 */
#include "scene3d/tools/InPlaneLimits.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"

#include <algorithm>

std::optional<std::pair<float, float>> inPlaneXRange(HomeEntityBase* entity)
{
    auto* opening = dynamic_cast<WallAttachment*>(entity);
    if (!opening || !opening->wall())
        return std::nullopt;
    // An opening wider than its wall gets 0 to 0, not a range running backwards.
    const float last = std::max(0.0f, opening->wall()->getLength() - opening->getWidth());
    return std::make_pair(0.0f, last);
}
