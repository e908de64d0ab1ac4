#pragma once

class OrientedRect2d;

// Whether plan bounds cover any of the plan. Entities without plan geometry (power items,
// mouldings, reflection cubes, areas without corners) answer an empty-flagged rectangle or
// the zero rectangle at the origin; neither frames the plan nor overlaps a selection box.
bool hasPlanExtent(const OrientedRect2d& bounds);
