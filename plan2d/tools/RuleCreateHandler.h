#pragma once

#include "foundation/WeakRef.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/WithButtonViewHandler.h"

#include <QPointer>

class HomeEntityBase;
class HomeRule;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsScene;

// The dimension rule tool. In the spacing mode the user clicks beside a side of one entity,
// then beside a side of another or anywhere; the rule measures the distance along one plan
// axis. In the size mode pointing near an edge of an entity shows a rule of the entity's
// extent along that edge, 1 m outside it, which a click keeps. Space switches the modes.
// The rule being drawn is a preview of the document; a finished rule is no undo step.
class RuleCreateHandler : public WithButtonViewHandler {
public:
    enum Mode { SpacingMode = 0, SizeMode = 2 };
    // Walls, doors, windows, objects, pillars, rooms and ceilings.
    static constexpr int kPickMask = 2143;
    // How near a side the pointer must be (metres).
    static constexpr float kSideTolerance = 0.1f;

    RuleCreateHandler();
    ~RuleCreateHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

    // The box around the entity's selection rectangle in the frame of an axis, with its
    // origin at the plan origin.
    static OrientedRect2d entityBox(const HomeEntityBase* entity, const Vector2& axis);

    int mode() const { return m_mode; }
    const Vector2& measureAxis() const { return m_measureAxis; }
    int nearSide() const { return m_nearSide; }
    HomeEntityBase* hovered() const;
    HomeRule* rule() const;
    QGraphicsRectItem* boxItem() const { return m_boxItem; }
    QGraphicsLineItem* sideLine() const { return m_sideLine; }

private:
    void moveInSpacingMode(HomeEntityBase* entity, const Vector2& w);
    void moveInSizeMode(HomeEntityBase* entity, const Vector2& w);
    void hoverEntity(HomeEntityBase* entity, const Vector2& axis, const Vector2& w);
    void drawBox(const OrientedRect2d& box);
    // Marks the side of the box along its axis that w is near; sets nearSide.
    void markSide(const OrientedRect2d& box, const Vector2& w);
    void showSideLine(const Vector2& from, const Vector2& to);
    HomeRule* newPreviewRule();
    void destroyRule();
    void hideRule();
    void ensureOverlays();

    Vector2 m_measureAxis{1, 0};
    QGraphicsRectItem* m_boxItem = nullptr;
    QGraphicsLineItem* m_sideLine = nullptr;
    int m_nearSide = -1;
    WeakRef<HomeEntityBase> m_hovered;
    WeakRef<HomeRule> m_rule;
    int m_mode = SpacingMode;

    // The scene the overlay items were made in; they die with it.
    QPointer<QGraphicsScene> m_overlayScene;
    // A press before the first move after activation would act on a stale hover.
    bool m_pointerSeen = false;
};
