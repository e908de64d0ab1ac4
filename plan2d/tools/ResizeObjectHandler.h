#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/PendingCommand.h"
#include "foundation/SignalSafer.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2DEventHandler.h"

#include <QPoint>
#include <array>
#include <memory>

class EntityTransformCommand;
class IResizableEntity;
class QGraphicsRectItem;

// Eight square grips around a single selected entity that can be resized (doors and
// windows: only the two width grips). Dragging a grip resizes the entity in its own frame
// from its state at the press; the drag becomes one undo step when it changed the entity.
// A child of the select tool; the object editor must be registered before it is made.
class ResizeObjectHandler : public IView2DEventHandler {
public:
    static constexpr int kGripCount = 8;
    static constexpr qreal kGripSize = 12;
    // Both sides of a new size must be larger than this (metres).
    static constexpr float kMinSize = 0.01f;

    ResizeObjectHandler();
    ~ResizeObjectHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // Makes the grips in the plan scene the first time.
    void activate() override;

    // Grip i, clockwise from the top middle in the entity's frame; null before activation.
    QGraphicsRectItem* grip(int i) const { return m_grips[i]; }
    // The first visible grip that contains the scene point, or -1.
    int gripAt(const Vector2& scenePoint) const;
    int activeGrip() const { return m_activeGrip; }
    // The cursor shown over grip i, from the grip's turn.
    Qt::CursorShape gripCursor(int i) const;

private:
    void onSelectionChanged(IObjectEditor* editor);
    void onTransforming(bool on);
    void placeGrips(HomeEntityBase* entity);
    void setGripsVisible(bool visible);
    void resizeTo(const Vector2& delta);
    // Ends a drag without recording it (the entity went away under it).
    void abandonDrag();

    IObjectEditor* m_editor;
    std::array<QGraphicsRectItem*, kGripCount> m_grips{};
    IResizableEntity* m_resizable = nullptr;
    WeakRef<HomeEntityBase> m_target;
    std::unique_ptr<SignalSafer<void(HomeEntityBase*)>> m_geometryConnection;
    int m_activeGrip = -1;
    QPoint m_pressPixel;
    OrientedRect2d m_pressBounds;
    Vector2 m_pressPosition;
    Vector2 m_pressSize;
    PendingCommand<EntityTransformCommand> m_pendingCommand;
    SignalSafer<void(IObjectEditor*)> m_selectionConnection;
    SignalSafer<void(bool)> m_transformingConnection;
};
