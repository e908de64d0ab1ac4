#pragma once

#include "foundation/SignalSaferGroup.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"
#include "plan2d/items/SymbolPictures.h"

#include <QGraphicsScene>

#include <deque>
#include <memory>
#include <vector>

class HomeDocument;
class HomeEntityBase;
class QBaseHomeGraphicsItem;

// The plan scene: the metre grid on the plan's background, and one plan item for every
// entity added to the document, made through the item registry. The items then follow
// their entities by themselves; the scene keeps no list of them. When the document clears,
// the scene takes the items of its entities down as the first units of the document's
// teardown, before any entity ends.
//
// The items of the entities a load adds are made after it, in the order the entities came, a
// slice at a time across application ticks (TickSlices), so that the event loop runs between
// the slices however large the design. An entity added otherwise has the items still to come
// made first, and its own at once.
//
// It keeps the pictures its objects draw their symbols from for the design they show, and
// drops them as the document clears: none is asked for until the design's items are gone.
class QHomeScene2D : public QGraphicsScene, private TickSlices::Job {
    Q_OBJECT
public:
    explicit QHomeScene2D(QObject* parent = nullptr);

    // The grid, -15 to 45 m on both axes, in scene units.
    static QRectF gridSceneRect();
    // The item that holds the grid's lines and draws nothing itself.
    QGraphicsItem* grid() const { return m_grid; }

    // Starts listening to the document's new entities.
    void onDocumentChanged(HomeDocument* document);
    void onEntityAdded(HomeDocument* document, HomeEntityBase* entity);
    void onDocumentLoading(HomeDocument* document, bool loading);
    void onDocumentClearing(HomeDocument* document);
    // Makes the items still to come at once, for what needs the whole plan.
    void finishItems();
    // Items of entities a load added are still to come.
    bool isMakingItems() const { return !m_waiting.empty(); }

    SymbolPictures& symbolPictures() { return m_symbolPictures; }

protected:
    // Every drag move is accepted, so that a file dragged over the plan can be dropped on
    // the view.
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void addGrid();
    // While items come or go a slice at a time the views repaint whole, and afterwards again
    // only where something changed.
    void followSlicesInViews();
    void makeItem(HomeEntityBase* entity);
    // Makes the item of the next entity that waits.
    bool doUnit() override;
    // Takes down the next item of a cleared document; false when none is left.
    bool takeDownNextItem();

    QGraphicsItem* m_grid = nullptr;
    bool m_loading = false;
    std::deque<WeakRef<HomeEntityBase>> m_waiting;
    // The items of a cleared document still to go, in the document's order.
    struct Leaving {
        QBaseHomeGraphicsItem* item;
        WeakRef<HomeEntityBase> entity;
    };
    std::vector<Leaving> m_leaving;
    std::size_t m_nextLeaving = 0;
    // Expires with the scene, for the teardown steps it handed over.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    SymbolPictures m_symbolPictures;

    // The document outlives the scene; the scene's connections go with it.
    SignalSaferGroup m_connections;
};
