#pragma once

#include "foundation/EntityBase.h"
#include "foundation/geometry/DesignRange.h"
#include "foundation/geometry/Vector2.h"

// One control point of a profile curve: the point itself and its two handles, each an
// offset from the point (handle0 towards the previous point, handle1 towards the next).
class BezierCurvePoint2d : public EntityBase {
    REFLECTED_CLASS(BezierCurvePoint2d, 25)

    BezierCurvePoint2d() = default;
    // A point at (x, y) with zero handles.
    BezierCurvePoint2d(float x, float y) : position(x, y) {}

    static void declareFields(ClassDefinitionBase& definition)
    {
        definition.addVector2Field("position", &BezierCurvePoint2d::position, kMaxDesignMagnitude);
        definition.addVector2Field("handle0", &BezierCurvePoint2d::handle0, kMaxDesignMagnitude);
        definition.addVector2Field("handle1", &BezierCurvePoint2d::handle1, kMaxDesignMagnitude);
    }

    Vector2 getHandle0Position() const { return position + handle0; }
    Vector2 getHandle1Position() const { return position + handle1; }

    Vector2 position;
    Vector2 handle0;
    Vector2 handle1;
};
