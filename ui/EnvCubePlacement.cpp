#include "ui/EnvCubePlacement.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QPolygonF toPolygon(const std::vector<Vector2>& corners)
{
    QPolygonF polygon;
    for (const Vector2& corner : corners)
        polygon << QPointF(corner.x, corner.y);
    return polygon;
}

bool inRoom(const QPolygonF& room, const Vector2& point)
{
    return room.containsPoint(QPointF(point.x, point.y), Qt::OddEvenFill);
}

// Where the line from the camera along the direction reaches the height, when it does ahead.
std::optional<Vector2> crossingAt(const Ogre::Vector3& camera, const Ogre::Vector3& direction, float height)
{
    if (std::abs(direction.z) < 1e-6f)
        return std::nullopt;
    const float t = (height - camera.z) / direction.z;
    if (t <= 0)
        return std::nullopt;
    const Ogre::Vector3 p = camera + direction * t;
    return Vector2(p.x, p.y);
}

// How far the point lies from the nearest edge of the polygon.
float clearance(const std::vector<Vector2>& room, const Vector2& point)
{
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < room.size(); ++i) {
        const Vector2& a = room[i];
        const Vector2 edge = room[(i + 1) % room.size()] - a;
        const float length2 = edge.dotProduct(edge);
        const float t = length2 > 0 ? std::clamp((point - a).dotProduct(edge) / length2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, (a + edge * t - point).length());
    }
    return nearest;
}

// Whether the line of sight from the camera to the point passes every wall above its top.
bool seenOverWalls(const Ogre::Vector3& camera, const Ogre::Vector3& point, const std::vector<std::vector<Vector2>>& rooms)
{
    const Vector2 from(camera.x, camera.y);
    const Vector2 along = Vector2(point.x, point.y) - from;
    for (const std::vector<Vector2>& room : rooms) {
        for (size_t i = 0; room.size() >= 3 && i < room.size(); ++i) {
            const Vector2& a = room[i];
            const Vector2 edge = room[(i + 1) % room.size()] - a;
            const float denominator = along.x * edge.y - along.y * edge.x;
            if (std::abs(denominator) < 1e-9f)
                continue;
            const Vector2 offset = a - from;
            // Where the sight line (t) and the wall (u) cross, each from 0 to 1 along itself.
            const float t = (offset.x * edge.y - offset.y * edge.x) / denominator;
            const float u = (offset.x * along.y - offset.y * along.x) / denominator;
            if (t <= 0 || t >= 1 || u < 0 || u > 1)
                continue;
            if (camera.z + t * (point.z - camera.z) < EnvCubePlacement::kWallHeight)
                return false;
        }
    }
    return true;
}

} // namespace

Vector2 EnvCubePlacement::pointInside(const std::vector<Vector2>& polygon)
{
    const QPolygonF room = toPolygon(polygon);
    // The area-weighted centroid; the corners' mean for a polygon without area.
    double area = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        const double cross = double(a.x) * b.y - double(b.x) * a.y;
        area += cross;
        cx += (double(a.x) + b.x) * cross;
        cy += (double(a.y) + b.y) * cross;
    }
    Vector2 centroid;
    if (std::abs(area) > 1e-9) {
        centroid = Vector2(float(cx / (3 * area)), float(cy / (3 * area)));
    } else {
        for (const Vector2& p : polygon)
            centroid = Vector2(centroid.x + p.x / float(polygon.size()), centroid.y + p.y / float(polygon.size()));
    }
    if (inRoom(room, centroid))
        return centroid;
    // The crossings of the edges with the line y = centroid's y pair up into stretches inside.
    std::vector<float> xs;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        if ((a.y <= centroid.y) != (b.y <= centroid.y))
            xs.push_back(a.x + (centroid.y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    float bestWidth = -1;
    Vector2 best = centroid;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        if (xs[i + 1] - xs[i] > bestWidth) {
            bestWidth = xs[i + 1] - xs[i];
            best = Vector2((xs[i] + xs[i + 1]) / 2, centroid.y);
        }
    }
    return best;
}

Ogre::Vector3 EnvCubePlacement::settle(const Ogre::Vector3& camera, const Ogre::Vector3& direction, const Vector2& start,
                                       const std::vector<Vector2>& room,
                                       const std::vector<std::vector<Vector2>>& rooms)
{
    const auto at = [](const Vector2& p) { return Ogre::Vector3(p.x, p.y, kHeight); };
    const QPolygonF polygon = toPolygon(room);
    Vector2 way(direction.x, direction.y);
    // A view straight down sees the point below it whatever the walls: only the clearance is
    // sought, towards the room's inside.
    if (way.normalise() < 1e-6f) {
        way = pointInside(room) - start;
        way.normalise();
    }
    Vector2 clearest = start;
    float clearestBy = clearance(room, start);
    std::optional<Vector2> firstClear;
    // Each step stays in the room, which a design's bounds keep finite; the count bounds a
    // way along an edge that never leaves it.
    for (int step = 0; step < 100000; ++step) {
        const Vector2 point = start + way * (kStep * float(step));
        if (!inRoom(polygon, point))
            break;
        const float by = clearance(room, point);
        if (by >= kClearance) {
            if (seenOverWalls(camera, at(point), rooms))
                return at(point);
            if (!firstClear)
                firstClear = point;
        }
        if (by > clearestBy) {
            clearestBy = by;
            clearest = point;
        }
        if (way.dotProduct(way) == 0)
            break;
    }
    if (firstClear)
        return at(*firstClear);
    const Vector2 inside = pointInside(room);
    return at(clearance(room, inside) > clearestBy ? inside : clearest);
}

Ogre::Vector3 EnvCubePlacement::place(const Ogre::Vector3& camera, const Ogre::Vector3& direction,
                                      const std::vector<std::vector<Vector2>>& rooms)
{
    const Ogre::Vector3 d = direction.normalisedCopy();
    const Ogre::Vector3 ahead = camera + d * kAhead;
    const auto at = [](const Vector2& p) { return Ogre::Vector3(p.x, p.y, kHeight); };
    std::vector<QPolygonF> polygons;
    for (const std::vector<Vector2>& room : rooms)
        if (room.size() >= 3)
            polygons.push_back(toPolygon(room));
    if (polygons.empty()) {
        // Where the view's centre line reaches the capture height, so that the new cube shows
        // in the middle of the view; a line that reaches it only far off gives the point ahead.
        const std::optional<Vector2> centre = crossingAt(camera, d, kHeight);
        if (centre && (Ogre::Vector3(centre->x, centre->y, kHeight) - camera).length() <= kReach)
            return at(*centre);
        return at(Vector2(ahead.x, ahead.y));
    }

    for (const std::optional<Vector2>& candidate :
         {std::optional<Vector2>(Vector2(ahead.x, ahead.y)), crossingAt(camera, d, kHeight), crossingAt(camera, d, 0.0f)}) {
        if (!candidate)
            continue;
        for (const std::vector<Vector2>& room : rooms)
            if (room.size() >= 3 && inRoom(toPolygon(room), *candidate))
                return settle(camera, d, *candidate, room, rooms);
    }

    float bestCosine = -std::numeric_limits<float>::max();
    const std::vector<Vector2>* bestRoom = nullptr;
    for (const std::vector<Vector2>& room : rooms) {
        if (room.size() < 3)
            continue;
        const Ogre::Vector3 inside = at(pointInside(room));
        const Ogre::Vector3 toRoom = inside - camera;
        const float length = toRoom.length();
        const float cosine = length > 1e-6f ? d.dotProduct(toRoom) / length : 1.0f;
        if (cosine > bestCosine) {
            bestCosine = cosine;
            bestRoom = &room;
        }
    }
    return settle(camera, d, pointInside(*bestRoom), *bestRoom, rooms);
}
