#pragma once

#include "foundation/geometry/Box2d.h"

// Exact bounding boxes of the curved DXF entities, in drawing units.

// The arc of centre (cx, cy) and radius r, counter-clockwise from angle1 to angle2
// (degrees); equal angles make a full circle.
Box2d arcBounds(double cx, double cy, double r, double angle1, double angle2);

// An elliptic arc relative to its centre: semi-axes a (along the direction `rotation`,
// degrees) and b; the covered parameter range is given the way the painter is handed it,
// mirrored: it starts at -start - sweep and runs over `sweep` degrees.
Box2d ellipseArcBounds(float a, float b, float rotation, float start, float sweep);
