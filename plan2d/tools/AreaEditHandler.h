#pragma once

#include "foundation/PendingCommand.h"
#include "foundation/SignalSafer.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2DEventHandler.h"

#include <QPointer>
#include <memory>
#include <vector>

class AreaPointModifyCommand;
class HomeArea;
class HomeEntityBase;
class HomeWall;
class QGraphicsPolygonItem;
class QGraphicsRectItem;
class QGraphicsScene;

// Drags the corners of the one selected room. A corner that follows a wall end stays there
// until it is dragged kUnlinkDistance or further away; a free corner snaps onto wall ends
// and follows them from then on. A move that would make the room's edges cross is refused.
// Each drag is one undo step. A child of the select tool, enabled only while exactly one room
// is selected; the object editor must be registered before it is made.
class AreaEditHandler : public IView2DEventHandler {
public:
    // Metres.
    static constexpr float kUnlinkDistance = 0.3f;

    AreaEditHandler();
    ~AreaEditHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    void activate() override;

    void onSelectionChanged(IObjectEditor* editor);
    // The outline and one marker per alive corner, from the room as it stands.
    void updateItems();
    void setItemsVisible(bool visible);
    // The first corner marker holding the scene point, or -1.
    int findCornerAt(const Vector2& scenePoint) const;
    // The wall whose end lies at p (metres), with that end's component; tips "连接" on a hit.
    HomeWall* findJoint(const Vector2& p, int& component, IView2D* view);
    void refreshCandidates();

    HomeArea* editedArea() const;
    int dragIndex() const { return m_dragIndex; }
    QGraphicsPolygonItem* polygonOutline() const { return m_polygonOutline; }
    const std::vector<QGraphicsRectItem*>& cornerMarkers() const { return m_cornerMarkers; }

private:
    void onAreaGeometryChanged(HomeEntityBase*) { updateItems(); }
    void dragTo(QMouseEvent* event, IView2D* view);
    // Ends a drag without recording it (the room went out of the selection under it).
    void abandonDrag();
    // The outline in the plan scene, made once per scene; markers of an older scene are gone.
    void ensureOverlays();

    IObjectEditor* m_editor;
    QGraphicsPolygonItem* m_polygonOutline = nullptr;
    std::vector<QGraphicsRectItem*> m_cornerMarkers;
    WeakRef<HomeArea> m_editedArea;
    PendingCommand<AreaPointModifyCommand> m_pendingCommand;
    int m_dragIndex = -1;
    Vector2 m_pressScenePos;
    Vector2 m_dragStartPos;
    std::vector<WeakRef<HomeWall>> m_candidateWalls;

    QPointer<QGraphicsScene> m_overlayScene;
    SignalSaferGroup m_areaConnection;
    SignalSafer<void(IObjectEditor*)> m_selectionConnection;
};
