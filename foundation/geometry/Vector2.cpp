/*
 * Float arithmetic, angles and frame changes for plan vectors. The compound operators change the
 * vector in place and return it for chaining. toLocal and fromLocal undo each other only while the
 * vector they are called on has unit length.
 */
#include "foundation/geometry/Vector2.h"

#include "foundation/geometry/Angles.h"

#include <cmath>

namespace {
constexpr double kSceneUnitsPerMetre = 70.0;
}

Vector2& Vector2::operator=(float s)
{
    x = y = s;
    return *this;
}

// Multiplies by the reciprocal, so the last bit can differ from operator/=, which divides each
// component.
Vector2 Vector2::operator/(float s) const
{
    return *this * (1.0f / s);
}

Vector2& Vector2::operator+=(const Vector2& b)
{
    x += b.x;
    y += b.y;
    return *this;
}

Vector2& Vector2::operator-=(const Vector2& b)
{
    x -= b.x;
    y -= b.y;
    return *this;
}

Vector2& Vector2::operator*=(const Vector2& b)
{
    x *= b.x;
    y *= b.y;
    return *this;
}

Vector2& Vector2::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

Vector2& Vector2::operator/=(float s)
{
    x /= s;
    y /= s;
    return *this;
}

Vector2& Vector2::operator+=(float s)
{
    x += s;
    y += s;
    return *this;
}

Vector2& Vector2::operator-=(float s)
{
    x -= s;
    y -= s;
    return *this;
}

void Vector2::set(float x_, float y_)
{
    x = x_;
    y = y_;
}

float Vector2::length() const
{
    return std::sqrt(x * x + y * y);
}

float Vector2::normalise()
{
    const float len = length();
    if (len > 0) {
        x /= len;
        y /= len;
    }
    return len;
}

Vector2 Vector2::lerp(const Vector2& to, float t) const
{
    // t is not clamped: values outside 0 to 1 extrapolate beyond the two ends.
    return *this + (to - *this) * t;
}

float Vector2::angle() const
{
    const float len = std::sqrt(x * x + y * y);
    if (len < 1e-6f)
        return 0;
    const float degrees = radToDeg(asinFloat(y / len));
    // An arcsine covers only -90 to 90, so vectors with x <= 0 are mirrored: (-1, 0) gives 180,
    // and (0, -1) gives 180 + 90 = 270.
    return normalizeAngle360(x > 0 ? degrees : 180 - degrees);
}

Vector2 Vector2::fromAngle(float degrees)
{
    const float r = degToRad(degrees);
    return {std::cos(r), std::sin(r)};
}

Vector2 Vector2::toLocal(float px, float py) const
{
    // On the axis (0, 1), plan (3, 4) becomes (4, -3), and fromLocal(4, -3) gives (3, 4) back.
    return {x * px + y * py, -y * px + x * py};
}

Vector2 Vector2::fromLocal(float lx, float ly) const
{
    return *this * lx + perpendicular() * ly;
}

QPointF Vector2::toScenePoint() const
{
    return {x * kSceneUnitsPerMetre, y * kSceneUnitsPerMetre};
}

float crossProduct(const Vector2& a, const Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}
