#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/PendingCommand.h"
#include "foundation/SignalSafer.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/IView2DEventHandler.h"

#include <memory>
#include <vector>

class IMovableEntity;
class IObjectEditor;
class MultipleCommand;
class QGraphicsLineItem;

// Drags the selected entities with the left button (Shift alone: leaves copies where they
// stood), locks the drag to the horizontal or vertical line through its start near that
// line, snaps the moved group against walls and pillars (Ctrl switches both off), and
// nudges the selection with the arrow keys. Each drag or nudge is one undo step. The last
// child of the select tool; a press that newly selects an entity reaches it through the
// object editor's entityPressed. The object editor must be registered before it is made.
class MoveObjectHandler : public IView2DEventHandler {
public:
    // Within this many scene units of the start line the drag keeps to it.
    static constexpr float kLockDistance = 8;

    MoveObjectHandler();
    ~MoveObjectHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    // Makes the guide line in the plan scene the first time.
    void activate() override;
    // A drag under way ends without being recorded, and its copies go.
    void deactivate() override;

    bool isDragging() const { return !m_dragged.empty(); }
    bool isCopyMode() const { return m_copyMode; }
    QGraphicsLineItem* guideLine() const { return m_guideLine; }

private:
    // An entity being dragged, with where it stood at the press. The entity is held weakly:
    // a drag whose entities end under it is abandoned.
    struct Dragged {
        WeakRef<HomeEntityBase> entity;
        IMovableEntity* movable;
        Vector2 start;
    };

    void onEntityPressed(HomeEntityBase* entity, QMouseEvent* event, IView2D* view);
    void startDrag(const std::vector<HomeEntityBase*>& selection, bool copy, IView2D* view, QMouseEvent* event);
    void dragTo(const Vector2& sceneDelta, bool ctrl, IView2D* view);
    bool dragIntact() const;
    // Ends the drag: records it when it moved something, else takes back its copies. The
    // view may be null.
    void finishDrag(bool record, IView2D* view);

    IObjectEditor* m_editor;
    Vector2 m_dragStart;
    WeakRef<HomeEntityBase> m_pendingUnmovable;
    std::vector<Dragged> m_dragged;
    std::vector<WeakRef<HomeEntityBase>> m_copies;
    PendingCommand<MultipleCommand> m_command;
    QGraphicsLineItem* m_guideLine = nullptr;
    bool m_copyMode = false;
    SignalSafer<void(HomeEntityBase*, QMouseEvent*, IView2D*)> m_pressConnection;
};
