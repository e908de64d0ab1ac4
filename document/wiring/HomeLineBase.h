#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"

#include <vector>

class HomeLinePoint;

// A polyline of owned corner points, each hung on a wall face or placed freely. Points are
// reported by their index in the list.
class HomeLineBase : public HomeEntityBase {
public:
    HomeLineBase() = default;
    // Destroys the points in list order.
    ~HomeLineBase() override;

    // The fields, then a child "points" with every point's element in list order.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // The fields, then the points of the child "points"; none without it.
    void loadXml(rapidxml::xml_node<>* element) override;
    // The points' walls; their stored world values stay as read.
    void resolveReferences(const SaveIdMap& saveIds) override;

    const std::vector<HomeLinePoint*>& points() const { return m_points; }
    // A new point appended (index -1) or inserted before the index, which is clamped to the
    // list. The caller then hangs it on a wall or places it.
    HomeLinePoint* insertPoint(int index);
    // Destroys the point when it is in the list; otherwise nothing.
    void removePoint(HomeLinePoint* point);
    // The point just before it, or null when it is the first or not in the list.
    HomeLinePoint* findPreviousPoint(HomeLinePoint* point) const;
    // Announces the point's index when it is in the list.
    void notifyPointChanged(HomeLinePoint* point);

    Signal<void(int)> pointAdded;
    Signal<void(int)> pointRemoved;
    Signal<void(int)> pointChanged;

private:
    // Found by the point's own index: a wall moved with thousands of points on it reports each.
    int indexOf(const HomeLinePoint* point) const;
    // The points from the index on learn their places anew.
    void renumberFrom(int index);

    std::vector<HomeLinePoint*> m_points;
};
