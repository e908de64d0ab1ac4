/*
 * Limits an opening's position to the stretch of its wall where its whole width fits.
 */
#include "ui/properties2d/OpeningEdits.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"

#include <algorithm>

float openingPositionOnWall(const WallAttachment& opening, double position)
{
    // With no wall the position is its own upper limit, so only the lower limit of 0 acts.
    double last = position;
    if (const HomeWall* wall = opening.wall())
        last = std::max(0.0, static_cast<double>(wall->getLength()) - opening.getWidth());
    return static_cast<float>(std::clamp(position, 0.0, std::max(0.0, last)));
}
