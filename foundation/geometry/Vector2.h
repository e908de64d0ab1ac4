#pragma once

#include <QPoint>
#include <QPointF>

// A plan point or direction in metres (x right, y up). Distinct from Ogre::Vector2: this is
// the value type of every plan computation and of reflected 2D vector fields.
class Vector2
{
public:
    float x = 0;
    float y = 0;

    Vector2() = default;
    explicit Vector2(float s) : x(s), y(s) {}
    Vector2(float x_, float y_) : x(x_), y(y_) {}
    explicit Vector2(const QPoint& p) : x(static_cast<float>(p.x())), y(static_cast<float>(p.y())) {}
    // Implicit, so that a QPointF can be assigned.
    Vector2(const QPointF& p) : x(static_cast<float>(p.x())), y(static_cast<float>(p.y())) {}

    Vector2& operator=(float s);

    Vector2 operator+(const Vector2& b) const { return {x + b.x, y + b.y}; }
    Vector2 operator-(const Vector2& b) const { return {x - b.x, y - b.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    // Componentwise product and quotient.
    Vector2 operator*(const Vector2& b) const { return {x * b.x, y * b.y}; }
    Vector2 operator/(const Vector2& b) const { return {x / b.x, y / b.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const;

    Vector2& operator+=(const Vector2& b);
    Vector2& operator-=(const Vector2& b);
    Vector2& operator*=(const Vector2& b);
    Vector2& operator*=(float s);
    Vector2& operator/=(float s);
    // Add or subtract s to and from both components.
    Vector2& operator+=(float s);
    Vector2& operator-=(float s);

    bool operator==(const Vector2& b) const { return x == b.x && y == b.y; }
    bool operator!=(const Vector2& b) const { return !(*this == b); }

    void set(float x_, float y_);
    float dotProduct(const Vector2& b) const { return x * b.x + y * b.y; }
    float length() const;
    // Makes this a unit vector and returns the former length. The zero vector stays zero
    // (and 0 is returned) instead of turning into NaN.
    float normalise();
    // Turned by +90 degrees.
    Vector2 perpendicular() const { return {-y, x}; }
    Vector2 lerp(const Vector2& to, float t) const;
    // Direction in degrees, in [0, 360); 0 for vectors shorter than 1e-6.
    float angle() const;
    static Vector2 fromAngle(float degrees);

    // Called on a unit axis u: the plan vector (x, y) expressed in the frame
    // (u, u.perpendicular()), and back.
    Vector2 toLocal(float px, float py) const;
    Vector2 fromLocal(float lx, float ly) const;

    // Plan metres to 2D scene units (70 per metre); the axes keep their direction.
    QPointF toScenePoint() const;
};

inline Vector2 operator*(float s, const Vector2& v)
{
    return v * s;
}

float crossProduct(const Vector2& a, const Vector2& b);
