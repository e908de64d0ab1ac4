#pragma once

#include <unordered_map>
#include <vector>

class HomeDesignLayer;

// The layers of one document's tree by id, kept as layers join and leave the tree, so that
// every entity that joins the document finds its layer without a search of the tree. Each layer
// of the tree points back here and reports its children's comings and goings and the id it
// reads (nothing else changes a layer's id).
class LayerIndex {
public:
    LayerIndex() = default;
    LayerIndex(const LayerIndex&) = delete;
    LayerIndex& operator=(const LayerIndex&) = delete;
    // The layers still in the tree keep no pointer to an index that has ended.
    ~LayerIndex();

    // The layer with the id; of layers that share one (only a damaged file holds them), the
    // one that joined the tree first. Null when the tree has none.
    HomeDesignLayer* find(int id) const;
    // The layer and its subtree join the tree, after the layers already in it.
    void enter(HomeDesignLayer* layer);
    // The layer and its subtree leave the tree (taken out, or ending).
    void leave(HomeDesignLayer* layer);
    // The layer's id may have changed since it was entered.
    void renumbered(HomeDesignLayer* layer);

private:
    void add(HomeDesignLayer* layer);
    void remove(HomeDesignLayer* layer);

    std::unordered_map<int, std::vector<HomeDesignLayer*>> m_byId;
};
