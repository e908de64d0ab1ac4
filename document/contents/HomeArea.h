#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"

#include <vector>

class HomeAreaPoint;
class RenderMaterial;

// A room's floor: a closed polygon of corner points with a floor ("ground") and a ceiling
// ("sky") material. Corners whose alive flag is cleared stay in the list for undo but take
// no part in the polygon. An area with fewer than three alive corners is still being drawn:
// it counts as a preview and is not saved.
class HomeArea : public HomeEntityBase {
public:
    HomeArea();
    ~HomeArea() override;

    REFLECTED_CLASS(HomeArea, 10)
    static void declareFields(ClassDefinitionBase& definition);

    // Destroys the corners (without redrawing for each), then the area.
    void destroy() override;
    // The fields, then "points" with every alive corner and "materials" with the floor and
    // the ceiling material.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 64; }
    // The axis-aligned box around the alive corners; empty without any.
    OrientedRect2d bounds() const override;
    void resolveReferences(const SaveIdMap& saveIds) override;
    bool isPreview() const override;

    // Appends the corner (the area owns it from now on) and redraws; a corner already in
    // the list is left alone.
    void addPoint(HomeAreaPoint* point);
    const std::vector<HomeAreaPoint*>& points() const { return m_points; }
    // The alive corners in list order.
    std::vector<HomeAreaPoint*> getPolygon() const;
    // Floor area in square metres; 0 when the alive corners form no triangle.
    float getArea() const;
    // Emits geometryChanged; the point editors call it after moving corners silently.
    void notifyChanged();

    RenderMaterial* getGroundMaterial() const { return m_groundMaterial; }
    RenderMaterial* getSkyMaterial() const { return m_skyMaterial; }

private:
    // Takes the corner into the list without looking for it there first.
    void appendPoint(HomeAreaPoint* point);
    void onPointDestroyed(DestroySender* sender);
    std::vector<Vector2> alivePositions() const;

    std::vector<HomeAreaPoint*> m_points;
    RenderMaterial* m_groundMaterial;
    RenderMaterial* m_skyMaterial;
};
