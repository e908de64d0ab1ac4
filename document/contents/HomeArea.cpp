/*
 * Keeps a room's floor as an ordered list of corner objects and works out the box, the polygon,
 * the floor area and the preview state afresh from the corners that are alive at the moment of the
 * call. Corners come in through addPoint or loadXml, and both use appendPoint, so a listed corner
 * has its back pointer set and its destroyed signal connected. Adding, loading or losing corners
 * ends in geometryChanged. Loading takes two steps: loadXml builds the corners, and
 * resolveReferences later ties them to their walls.
 */
#include "document/contents/HomeArea.h"

#include "document/contents/HomeAreaPoint.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"

#include "foundation/geometry/Triangulation.h"

#include <algorithm>
#include <cmath>

HomeArea::HomeArea() : m_groundMaterial(newSlotMaterial(QStringLiteral("ground"))), m_skyMaterial(newSlotMaterial(QStringLiteral("sky")))
{
    m_layerId = 2;
}

HomeArea::~HomeArea()
{
    // Only the two materials made in the constructor are released here; the corners are let go in
    // destroy().
    m_groundMaterial->destroy();
    m_skyMaterial->destroy();
}

void HomeArea::declareFields(ClassDefinitionBase& definition)
{
    HomeEntityBase::declareFields(definition);
}

void HomeArea::destroy()
{
    if (isDestroying())
        return;
    std::vector<HomeAreaPoint*> points;
    // The list is emptied before the walk and each corner is disconnected before it is destroyed.
    // Otherwise onPointDestroyed would erase from the vector being walked and emit geometryChanged
    // once per corner.
    points.swap(m_points);
    for (HomeAreaPoint* point : points) {
        point->destroyed.disconnect(this, &HomeArea::onPointDestroyed);
        point->destroy();
    }
    HomeEntityBase::destroy();
}

rapidxml::xml_node<>* HomeArea::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    rapidxml::xml_node<>* points = document.allocate_node(rapidxml::node_element, "points");
    for (HomeAreaPoint* point : getPolygon())
        points->append_node(point->saveXml(document));
    element->append_node(points);
    element->append_node(RenderMaterial::saveList({m_groundMaterial, m_skyMaterial}, document));
    return element;
}

void HomeArea::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    std::vector<HomeAreaPoint*> loaded;
    if (rapidxml::xml_node<>* points = element->first_node("points")) {
        const char* name = HomeAreaPoint::staticClassName();
        for (rapidxml::xml_node<>* child = points->first_node(name); child; child = child->next_sibling(name)) {
            auto* point = new HomeAreaPoint;
            point->loadXml(child);
            loaded.push_back(point);
        }
    }
    // Fresh points cannot be in the list already: appended without the search, which made
    // loading a large area quadratic, and announced once.
    m_points.reserve(m_points.size() + loaded.size());
    for (HomeAreaPoint* point : loaded)
        appendPoint(point);
    if (!loaded.empty())
        notifyChanged();
    if (rapidxml::xml_node<>* materials = element->first_node("materials"))
        RenderMaterial::loadList({m_groundMaterial, m_skyMaterial}, materials);
}

OrientedRect2d HomeArea::bounds() const
{
    const std::vector<Vector2> corners = alivePositions();
    if (corners.empty()) {
        OrientedRect2d none;
        none.setEmpty(true);
        return none;
    }
    const Vector2 origin = corners.front();
    // The box lives in a frame whose origin is the first alive corner, so it starts as that single
    // point and never takes in the plan's own (0, 0). Corners (2, 1), (5, 1) and (5, 4) give the
    // offsets (0, 0), (3, 0) and (3, 3): a 3 by 3 box at origin (2, 1).
    OrientedRect2d rect(Box2d(Vector2(0, 0), Vector2(0, 0)), Vector2(1, 0), origin);
    for (const Vector2& corner : corners)
        rect.extend(corner - origin);
    return rect;
}

void HomeArea::resolveReferences(const SaveIdMap& saveIds)
{
    for (HomeAreaPoint* point : m_points)
        point->resolveRefFields(saveIds);
}

bool HomeArea::isPreview() const
{
    // Counted on each call, so clearing the alive flag of one corner of a triangle makes the area
    // a preview.
    return alivePositions().size() < 3 || HomeEntityBase::isPreview();
}

void HomeArea::addPoint(HomeAreaPoint* point)
{
    // A second entry for the same corner would also connect its destroyed signal twice.
    if (!point || std::find(m_points.begin(), m_points.end(), point) != m_points.end())
        return;
    appendPoint(point);
    notifyChanged();
}

void HomeArea::appendPoint(HomeAreaPoint* point)
{
    m_points.push_back(point);
    point->setArea(this);
    point->destroyed.connect(this, &HomeArea::onPointDestroyed);
}

void HomeArea::onPointDestroyed(DestroySender* sender)
{
    auto* point = static_cast<HomeAreaPoint*>(sender);
    auto it = std::find(m_points.begin(), m_points.end(), point);
    if (it != m_points.end())
        m_points.erase(it);
    // With the back pointer cleared, a later signal from the corner's wall can no longer reach
    // this area through it.
    point->setArea(nullptr);
    notifyChanged();
}

std::vector<HomeAreaPoint*> HomeArea::getPolygon() const
{
    std::vector<HomeAreaPoint*> polygon;
    for (HomeAreaPoint* point : m_points) {
        if (point->isAlive())
            polygon.push_back(point);
    }
    return polygon;
}

// Same filter and order as getPolygon, so an index means the same corner in both results.
std::vector<Vector2> HomeArea::alivePositions() const
{
    std::vector<Vector2> positions;
    for (HomeAreaPoint* point : m_points) {
        if (point->isAlive())
            positions.push_back(point->position());
    }
    return positions;
}

float HomeArea::getArea() const
{
    const std::vector<Vector2> p = alivePositions();
    TriangleList triangles;
    triangulatePolygon(p, triangles);
    float area = 0;
    // The triangles are a flat list of indices into p, three per triangle. The test adds to t
    // instead of subtracting from size(), which is unsigned and would wrap for an empty list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector2& a = p[triangles[t]];
        const Vector2& b = p[triangles[t + 1]];
        const Vector2& c = p[triangles[t + 2]];
        // Half the cross product of two sides, made positive so that the winding does not matter:
        // a (4, 0), b (0, 0), c (0, 3) gives 12 / 2 = 6.
        area += std::fabs(crossProduct(a - b, c - b) / 2);
    }
    return area;
}

void HomeArea::notifyChanged()
{
    geometryChanged.emit(this);
}
