#pragma once

#include <optional>
#include <utility>

class HomeEntityBase;

// The range of plane x an item may take by moving along its wall: an opening stays on its
// wall, from the wall's start to its length less the opening's width, as in the plan.
// Nothing for items without such a limit.
std::optional<std::pair<float, float>> inPlaneXRange(HomeEntityBase* entity);
