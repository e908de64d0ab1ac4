/*
 * Files each layer under its id in joining order. A layer's m_index names the index that lists it,
 * and m_indexedId keeps the id it was filed under, so it can be found again after its id has
 * changed.
 */
#include "document/home/LayerIndex.h"

#include "document/home/HomeDesignLayer.h"

#include <algorithm>

LayerIndex::~LayerIndex()
{
    for (auto& [id, layers] : m_byId) {
        for (HomeDesignLayer* layer : layers)
            layer->m_index = nullptr;
    }
}

HomeDesignLayer* LayerIndex::find(int id) const
{
    const auto it = m_byId.find(id);
    // A listed id has at least one layer, because remove erases emptied entries.
    return it == m_byId.end() ? nullptr : it->second.front();
}

void LayerIndex::enter(HomeDesignLayer* layer)
{
    // Without recursion: a damaged file may nest layers as deep as its parser allows.
    std::vector<HomeDesignLayer*> pending{layer};
    while (!pending.empty()) {
        HomeDesignLayer* next = pending.back();
        pending.pop_back();
        if (next->m_index)
            continue;
        add(next);
        // Pushed in reverse so they pop in order: of children A and B, A and its whole subtree
        // enter before B.
        pending.insert(pending.end(), next->children().rbegin(), next->children().rend());
    }
}

void LayerIndex::leave(HomeDesignLayer* layer)
{
    std::vector<HomeDesignLayer*> pending{layer};
    while (!pending.empty()) {
        HomeDesignLayer* next = pending.back();
        pending.pop_back();
        if (next->m_index != this)
            continue;
        remove(next);
        pending.insert(pending.end(), next->children().begin(), next->children().end());
    }
}

void LayerIndex::renumbered(HomeDesignLayer* layer)
{
    if (layer->m_index != this || layer->m_indexedId == layer->id())
        return;
    // Removal comes first because it needs the old m_indexedId, which add overwrites. The layer
    // then goes last among those sharing its new id.
    remove(layer);
    add(layer);
}

void LayerIndex::add(HomeDesignLayer* layer)
{
    m_byId[layer->id()].push_back(layer);
    layer->m_index = this;
    layer->m_indexedId = layer->id();
}

void LayerIndex::remove(HomeDesignLayer* layer)
{
    layer->m_index = nullptr;
    const auto it = m_byId.find(layer->m_indexedId);
    if (it == m_byId.end())
        return;
    std::vector<HomeDesignLayer*>& layers = it->second;
    const auto place = std::find(layers.begin(), layers.end(), layer);
    if (place != layers.end())
        layers.erase(place);
    if (layers.empty())
        m_byId.erase(it);
}
