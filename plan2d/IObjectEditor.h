#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/SignalSafer.h"
#include "foundation/WeakRef.h"
#include "plan2d/PlanStyle.h"

#include <QPointer>
#include <QRectF>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class DestroySender;
class IView2D;
class OrientedRect2d;
class QGraphicsArrow;
class QGraphicsRectItem;
class QGraphicsScene;
class QMouseEvent;
class SelectionFrames;

// The 2D selection: the selected entities in the order they were selected, a frame around
// each, axis arrows on the one that started the selection, the hover frame under the cursor
// and the class filter of the selection tools. It performs the edits of the whole selection
// (delete, back, front), each as one undo step, and shows the property widget of a single
// selected entity. Registered under kServiceId.
//
// Whatever the selection holds, what one entity adds to it, or takes from it as it leaves,
// costs the same: each record is found by its entity, the frames are one item of the scene
// (SelectionFrames), and a record that leaves is only marked gone in the list until the list
// is next asked for whole (selection()).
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
        // The editor's key for it, also once the entity has ended.
        const HomeEntityBase* m_key;
        // The arrows belong to the scene once it is gone.
        QPointer<QGraphicsScene> m_scene;
        QGraphicsArrow* m_axes = nullptr;
        // Where it stands in the editor's list.
        std::size_t m_place = 0;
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
    // After every change of the selection. A listener asks what it needs (selectionSize,
    // firstSelected), so that each entity that leaves a large selection costs it no more than
    // the last.
    Signal<void(IObjectEditor*)> selectionChanged;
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
    bool isSelected(const HomeEntityBase* entity) const { return m_records.count(entity) != 0; }
    // The records in the order they were selected.
    const Selection& selection() const;
    std::size_t selectionSize() const { return m_records.size(); }
    // The entity that started the selection, or null.
    HomeEntityBase* firstSelected() const;
    std::vector<HomeEntityBase*> selectedEntities() const;
    // The frames of the selection, in the registered plan scene; null until a selection had
    // one there.
    const SelectionFrames* frames() const;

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

    void updateSelectionFrame(const SelectionRecord* record);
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
    // That frame's rectangle, about the bounds' origin and along their axis.
    static QRectF frameRect(const OrientedRect2d& bounds);

private:
    void addToSelection(HomeEntityBase* entity);
    void removeFromSelection(HomeEntityBase* entity);
    // Takes the record out and deletes it.
    void dropRecord(SelectionRecord* record);
    void announce();
    void onTransforming(bool on);
    // The entity left the design (deleted by undo, or destroyed) or the plan (hidden).
    void onEntityGone(SelectionRecord* record);
    void onDocumentReset();
    void changeStacking(bool toFront);

    // The frames item of the registered plan scene, made the first time a frame is placed.
    SelectionFrames* framesItem();

    // Records that left are null here until the list is next asked for.
    mutable Selection m_selection;
    mutable std::size_t m_gone = 0;
    std::unordered_map<const HomeEntityBase*, SelectionRecord*> m_records;
    // The first live record lies at or after this place.
    mutable std::size_t m_firstPlace = 0;
    QPointer<QGraphicsScene> m_framesScene;
    SelectionFrames* m_frames = nullptr;
    qreal m_frameAlpha = 1.0;
    QPointer<QGraphicsScene> m_hoverScene;
    QGraphicsRectItem* m_hoverFrame = nullptr;
    WeakRef<HomeEntityBase> m_hoveredEntity;
    int m_filterMask = -1;
    SignalSafer<void(bool)> m_transformingConnection;
    SignalSafer<void()> m_resetConnection;
};
