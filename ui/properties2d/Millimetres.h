#pragma once

#include "foundation/geometry/Vector2.h"

// The plan keeps its lengths in metres; the 2D property panels show and take them in
// millimetres.

// A length in metres as its box shows it.
inline float millimetresOf(float metres)
{
    return metres * 1000.0f;
}

// A box's millimetres as the plan's metres.
inline double metresOf(double millimetres)
{
    return millimetres * 0.001;
}

// A symbol drawing's size (drawn in millimetres) in the plan's metres.
inline Vector2 metresOf(const Vector2& millimetres)
{
    return millimetres * 0.001f;
}
