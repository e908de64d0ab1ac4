#pragma once

#include "foundation/HomeEntityBase.h"

#include <QString>
#include <vector>

class LayerIndex;

// A named group of entities that the user hides and shows, separately in the plan and in
// 3D. Entities name their layer by its id; a layer does not list them but finds them in the
// current document. Top-level layers belong to the document, child layers to their parent.
class HomeDesignLayer : public HomeEntityBase {
public:
    // The top-level layers of every document, in their order.
    static constexpr int kTopLevelIds[] = {0, 1, 2, 3, 4, 100};
    static constexpr int kFirstChildId = 101;

    // A layer about to be loaded: it takes a fresh child id only if its element has none.
    HomeDesignLayer();
    // A top-level layer; its title comes from its id (empty for ids outside the table).
    explicit HomeDesignLayer(int id);
    ~HomeDesignLayer() override;

    REFLECTED_CLASS(HomeDesignLayer, 16)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 0; }

    // The element with the fields and a "children" element (written even when empty).
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // Reads the fields, raises the next child id past this layer's, then appends a loaded
    // child for every "HomeDesignLayer" element under "children" (other elements are skipped).
    void loadXml(rapidxml::xml_node<>* element) override;

    int id() const { return m_id; }
    QString title() const { return m_title; }
    const std::vector<HomeDesignLayer*>& children() const { return m_children; }

    // Appends a child layer with the next child id and an empty title. A layer of a document's
    // tree keeps the document's index of layers (LayerIndex) in step with its children.
    HomeDesignLayer* createChild();
    // Takes a child layer out without ending it, for an undo step that may bring it back,
    // and returns its place; -1, with nothing done, for a layer that is no child of this one.
    int takeChild(HomeDesignLayer* child);
    // Lists a child taken out before at its place again (at the end when fewer are left);
    // this layer owns it from then on.
    void insertChild(HomeDesignLayer* child, int place);
    // A child layer was added, taken out or put back.
    Signal<void()> childrenChanged;
    // Searches the direct children first, then each child's subtree in order; null if none.
    HomeDesignLayer* findChild(int id) const;

    // Shows or hides the layer's entities in one view (the plan, or 3D), deleted ones too,
    // and its child layers with theirs, then records the flags (the children's before the
    // layer's), which entities that join the document later follow. The document's entities
    // are looked at once for the whole subtree. Hides the entity-level setVisible: a layer's
    // visibility is about its members.
    void setVisible(bool visible, bool in3d);

    // The current document's alive entities of this layer (not of its children), in
    // document order; previews included.
    void collectEntities(std::vector<HomeEntityBase*>& out) const;

    // The title of a top-level layer id; empty for other ids.
    static QString titleOf(int id);
    // The id the next child layer takes.
    static int nextId();
    static void resetNextId(int id);

private:
    friend class LayerIndex;
    // Ids below 0 never come from the counter; a loading layer holds this until it is read.
    static constexpr int kUnassignedId = -1;

    int m_id = kUnassignedId;
    QString m_title;
    std::vector<HomeDesignLayer*> m_children;
    // The index of the document's tree while this layer is in it, and the id it is kept under.
    LayerIndex* m_index = nullptr;
    int m_indexedId = kUnassignedId;
};
