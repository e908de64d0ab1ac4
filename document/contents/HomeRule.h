#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"

// A dimension line: measures the distance between two plan points along `direction` and
// draws the line parallel to it, vPosition metres beyond the base offset (the highest of its
// ends across the direction). An end may follow an anchor entity: it then sits at the middle
// of one side of the anchor's outline (side 1: the side of smallest extent along the
// direction, side 0: the largest) and moves with it.
class HomeRule : public HomeEntityBase, public IMovableEntity {
public:
    HomeRule();

    REFLECTED_CLASS(HomeRule, 29)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    int selectionBit() const override { return 65536; }
    // A band 0.25 m to either side of the dimension line.
    OrientedRect2d bounds() const override;
    // Re-targets both anchors, then recomputes.
    void resolveReferences(const SaveIdMap& saveIds) override;

    // The anchor and its side; recomputes nothing and emits nothing.
    void setAnchor0(HomeEntityBase* entity, int side);
    void setAnchor1(HomeEntityBase* entity, int side);
    // Moves anchored ends to their anchors, places the dimension line and emits
    // geometryChanged.
    void updateWorldPoints();

    // The middle of the dimension line.
    Vector2 position() override;
    // Slides the dimension line across the direction to the point; the measured points stay.
    bool setPosition(const Vector2& position) override;

    const Vector2& worldPoint0() const { return m_worldPoint0; }
    const Vector2& worldPoint1() const { return m_worldPoint1; }
    const Vector2& linePoint0() const { return m_linePoint0; }
    const Vector2& linePoint1() const { return m_linePoint1; }
    const Vector2& direction() const { return m_direction; }
    float vPosition() const { return m_vPosition; }
    HomeEntityBase* anchorEntity0() const { return m_anchorEntity0.get(); }
    HomeEntityBase* anchorEntity1() const { return m_anchorEntity1.get(); }
    int anchorPoint0() const { return m_anchorPoint0; }
    int anchorPoint1() const { return m_anchorPoint1; }

    // Plain values, no signal; the creator calls updateWorldPoints afterwards.
    void setWorldPoints(const Vector2& p0, const Vector2& p1);
    void setDirection(const Vector2& direction) { m_direction = direction; }
    void setVPosition(float vPosition) { m_vPosition = vPosition; }

    // Drawn on a highlight box by the plan item; not saved.
    bool highlighted = false;

private:
    void onAnchorMoved(HomeEntityBase*) { updateWorldPoints(); }
    // The box around the end's anchor outline in the rule frame (local x along direction,
    // local y across it); false when the end has no live anchor.
    bool anchorBox(const EntityRef& anchor, Box2d& local) const;
    // Moves a world point to its anchor's side; returns the top of the anchor outline across
    // the direction, or the point's own local y when the end is free.
    float placeEnd(const EntityRef& anchor, int side, Vector2& worldPoint) const;

    Vector2 m_worldPoint0{0, 0};
    Vector2 m_worldPoint1{20000, 20000};
    float m_vPosition = 1.0f;
    Vector2 m_direction{0, 0};
    EntityRef m_anchorEntity0;
    EntityRef m_anchorEntity1;
    int m_anchorPoint0 = 0;
    int m_anchorPoint1 = 0;

    Vector2 m_linePoint0;
    Vector2 m_linePoint1;
    bool m_updating = false;
};
