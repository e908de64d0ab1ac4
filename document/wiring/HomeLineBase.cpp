/*
 * Owns a line's points and keeps each point's owner and index equal to its place in the list.
 * Loading, inserting and removing renumber the points from the changed place on, which lets
 * indexOf check a single slot instead of searching. A moved point calls notifyPointChanged, which
 * turns it into a signal with its index.
 */
#include "document/wiring/HomeLineBase.h"

#include "document/wiring/HomeLinePoint.h"

HomeLineBase::~HomeLineBase()
{
    // The list is emptied and each point loses its owner before it is destroyed, so a point that
    // signals while ending no longer reaches this line.
    const std::vector<HomeLinePoint*> points = std::move(m_points);
    m_points.clear();
    for (HomeLinePoint* point : points) {
        point->setOwner(nullptr);
        point->destroy();
    }
}

rapidxml::xml_node<>* HomeLineBase::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    rapidxml::xml_node<>* points = document.allocate_node(rapidxml::node_element, "points");
    for (HomeLinePoint* point : m_points)
        points->append_node(point->saveXml(document));
    element->append_node(points);
    return element;
}

void HomeLineBase::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    rapidxml::xml_node<>* points = element->first_node("points");
    if (!points)
        return;
    for (rapidxml::xml_node<>* child = points->first_node(HomeLinePoint::staticClassName()); child;
         child = child->next_sibling(HomeLinePoint::staticClassName())) {
        auto* point = new HomeLinePoint;
        point->loadXml(child);
        m_points.push_back(point);
    }
    // Until this call the new points have no owner, so nothing they signal while loading is
    // reported by the line.
    renumberFrom(0);
}

void HomeLineBase::resolveReferences(const SaveIdMap& saveIds)
{
    for (HomeLinePoint* point : m_points)
        point->resolveWallReference(saveIds);
}

int HomeLineBase::indexOf(const HomeLinePoint* point) const
{
    // The point's own index is only a claim: the slot must hold this very point, so a point of
    // another line gives -1.
    const int index = point->indexInOwner();
    return index >= 0 && index < static_cast<int>(m_points.size()) && m_points[index] == point ? index : -1;
}

void HomeLineBase::renumberFrom(int index)
{
    for (int i = index; i < static_cast<int>(m_points.size()); ++i)
        m_points[i]->setOwner(this, i);
}

HomeLinePoint* HomeLineBase::insertPoint(int index)
{
    auto* point = new HomeLinePoint;
    const int count = static_cast<int>(m_points.size());
    // Any index outside the list appends: with 3 points, -1 and 7 both become 3.
    if (index < 0 || index > count)
        index = count;
    m_points.insert(m_points.begin() + index, point);
    renumberFrom(index);
    pointAdded.emit(index);
    entityChanges::notify(this);
    return point;
}

void HomeLineBase::removePoint(HomeLinePoint* point)
{
    const int index = indexOf(point);
    if (index < 0)
        return;
    m_points.erase(m_points.begin() + index);
    renumberFrom(index);
    point->setOwner(nullptr);
    point->destroy();
    // The index is the place the point had; the next point, if there is one, has already moved
    // into it.
    pointRemoved.emit(index);
    entityChanges::notify(this);
}

HomeLinePoint* HomeLineBase::findPreviousPoint(HomeLinePoint* point) const
{
    const int index = indexOf(point);
    return index > 0 ? m_points[index - 1] : nullptr;
}

void HomeLineBase::notifyPointChanged(HomeLinePoint* point)
{
    const int index = indexOf(point);
    if (index >= 0)
        pointChanged.emit(index);
}
