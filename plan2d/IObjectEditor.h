#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/SignalSafer.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "plan2d/PlanStyle.h"

#include <QPointer>
#include <memory>
#include <vector>

class DestroySender;
class IView2D;
class OrientedRect2d;
class QGraphicsArrow;
class QGraphicsRectItem;
class QGraphicsScene;
class QMouseEvent;

// The 2D selection: the selected entities in the order they were selected, a frame around
// each, axis arrows on the one that started the selection, the hover frame under the cursor
// and the class filter of the selection tools. It performs the edits of the whole selection
// (delete, back, front), each as one undo step, and shows the property widget of a single
// selected entity. Registered under kServiceId.
class IObjectEditor : public IService {
public:
    static constexpr const char* kServiceId = "vy8XhoVA3fe=";
    // The registered service, or null.
    static IObjectEditor* service();

    // One selected entity with its frame and, for the first of a selection, its axes. The
    // entity is held weakly: a record whose entity ends, is deleted or is hidden in the plan
    // leaves the selection at once.
    class SelectionRecord {
    public:
        SelectionRecord(IObjectEditor* editor, HomeEntityBase* entity, QGraphicsScene* scene);
        ~SelectionRecord();
        SelectionRecord(const SelectionRecord&) = delete;
        SelectionRecord& operator=(const SelectionRecord&) = delete;

        HomeEntityBase* entity() const { return m_entity.get(); }
        QGraphicsRectItem* frame() const { return m_frame; }
        // The red arrow (the green one is its child), or null.
        QGraphicsArrow* axes() const { return m_axes; }
        void createAxes();

    private:
        friend class IObjectEditor;
        void onGeometryChanged(HomeEntityBase* entity);
        void onAliveChanged(bool alive);
        void onVisibilityChanged(bool visible);
        void onDestroyed(DestroySender* sender);

        IObjectEditor* m_editor;
        WeakRef<HomeEntityBase> m_entity;
        // The frame and the arrows belong to the scene once it is gone.
        QPointer<QGraphicsScene> m_scene;
        QGraphicsRectItem* m_frame = nullptr;
        QGraphicsArrow* m_axes = nullptr;
        SignalSaferGroup m_connections;
    };
    using Selection = std::vector<SelectionRecord*>;

    static constexpr qreal kFrameZ = PlanStyle::kToolOverlayZ;
    static constexpr qreal kHoverZ = 10001;
    static constexpr qreal kAxesZ = 11000;
    // Alpha of the selection frames while a transform runs.
    static constexpr qreal kFadedAlpha = 0.2;
    // Step of the stacking offset of back and front.
    static constexpr double kZOffsetStep = 1e-6;
    // The property widget stays at least this many pixels below the top of the view.
    static constexpr int kPopupMinY = 50;

    IObjectEditor();
    ~IObjectEditor() override;
    IObjectEditor(const IObjectEditor&) = delete;
    IObjectEditor& operator=(const IObjectEditor&) = delete;

    // A press selected an entity; the move tools start their drags from it.
    Signal<void(HomeEntityBase*, QMouseEvent*, IView2D*)> entityPressed;
    // After every change of the selection, with the editor's own list.
    Signal<void(IObjectEditor*, const Selection&)> selectionChanged;
    // True when a tool starts dragging entities, false when the drag ends.
    Signal<void(bool)> transforming;
    // Before something other than the plan's select tool selects (a search, a layer's
    // objects): a tool still armed would keep the view, and its keys the selection to act on.
    Signal<void()> selectingFromOutside;

    // Unless additive, empties the selection first; then toggles the entity (null: nothing).
    void selectEntity(HomeEntityBase* entity, bool additive);
    // Unless additive, empties the selection first; then adds each entity not yet selected.
    template <class List>
    void selectEntities(const List& entities, bool additive)
    {
        if (!additive)
            clearSelection();
        for (HomeEntityBase* entity : entities) {
            if (entity && !isSelected(entity))
                addToSelection(entity);
        }
        announce();
    }
    // Selects exactly the entities for something other than the select tool, which is
    // told first.
    void selectFromOutside(const std::vector<HomeEntityBase*>& entities);
    bool isSelected(const HomeEntityBase* entity) const;
    const Selection& selection() const { return m_selection; }
    std::vector<HomeEntityBase*> selectedEntities() const;

    // Removes every record without a signal.
    void clearSelection();

    // Deletes the selected entities as one undo step; nothing when none are selected. A
    // virtual so that the plan's Delete key reaches whatever editor is registered.
    virtual void deleteSelection();
    void sendSelectionToBack();
    void bringSelectionToFront();

    // Shows the hover frame around the entity; the scene makes the frame the first time.
    void showHover(HomeEntityBase* entity, QGraphicsScene* scene);
    void hideHover();
    HomeEntityBase* hoveredEntity() const { return m_hoveredEntity.get(); }
    QGraphicsRectItem* hoverFrame() const { return m_hoverFrame; }

    void updateSelectionFrame(SelectionRecord* record);
    // Shows the property widget of a single selected entity beside it, or hides it.
    void updatePropertyPopup();
    // The blinking "not supported" notice over the entity.
    void showUnMoveNotice(HomeEntityBase* entity);

    // The class mask of the selection tools (-1: every class).
    int filterMask() const { return m_filterMask; }
    void setFilterMask(int mask) { m_filterMask = mask; }

    // Lays out a frame the way selection frames are: at the origin of the bounds, turned to
    // their axis (scene units).
    static void placeFrame(QGraphicsRectItem* frame, const OrientedRect2d& bounds);

private:
    void addToSelection(HomeEntityBase* entity);
    void removeFromSelection(HomeEntityBase* entity);
    void announce();
    void onTransforming(bool on);
    // The entity left the design (deleted by undo, or destroyed) or the plan (hidden).
    void onEntityGone(SelectionRecord* record);
    void onDocumentReset();
    void changeStacking(bool toFront);

    Selection m_selection;
    QPointer<QGraphicsScene> m_hoverScene;
    QGraphicsRectItem* m_hoverFrame = nullptr;
    WeakRef<HomeEntityBase> m_hoveredEntity;
    int m_filterMask = -1;
    SignalSafer<void(bool)> m_transformingConnection;
    SignalSafer<void()> m_resetConnection;
};
