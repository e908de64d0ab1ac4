#pragma once

#include "foundation/SignalSaferGroup.h"

#include <QGraphicsScene>

class HomeDocument;
class HomeEntityBase;

// The plan scene: the metre grid on the plan's background, and one plan item for every
// entity added to the document, made through the item registry. The items then follow
// their entities by themselves; the scene keeps no list of them. When the document clears,
// the scene takes the items of its entities down at once, before any entity ends.
class QHomeScene2D : public QGraphicsScene {
    Q_OBJECT
public:
    explicit QHomeScene2D(QObject* parent = nullptr);

    // The grid, -15 to 45 m on both axes, in scene units.
    static QRectF gridSceneRect();

    // Starts listening to the document's new entities.
    void onDocumentChanged(HomeDocument* document);
    void onEntityAdded(HomeDocument* document, HomeEntityBase* entity);
    void onDocumentClearing(HomeDocument* document);

protected:
    // Every drag move is accepted, so that a file dragged over the plan can be dropped on
    // the view.
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void addGrid();

    // The document outlives the scene; the scene's connections go with it.
    SignalSaferGroup m_connections;
};
