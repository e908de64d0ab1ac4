#include "document/home/HomeDesignLayer.h"

#include "document/home/HomeDocument.h"
#include "document/home/LayerIndex.h"

#include "foundation/EntityChanges.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace {

int g_nextLayerId = HomeDesignLayer::kFirstChildId;

// The counter stops at the largest int rather than overflow (ids that high only come from
// damaged files).
int takeNextId()
{
    return g_nextLayerId == std::numeric_limits<int>::max() ? g_nextLayerId : g_nextLayerId++;
}

const char* const kChildrenElement = "children";

} // namespace

HomeDesignLayer::HomeDesignLayer() = default;

HomeDesignLayer::HomeDesignLayer(int id) : m_id(id), m_title(titleOf(id))
{
}

HomeDesignLayer::~HomeDesignLayer()
{
    if (m_index)
        m_index->leave(this);
    for (HomeDesignLayer* child : m_children)
        child->destroy();
}

void HomeDesignLayer::declareFields(ClassDefinitionBase& definition)
{
    HomeEntityBase::declareFields(definition);
    definition.addIntField("id", &HomeDesignLayer::m_id);
    definition.addStringField("title", &HomeDesignLayer::m_title);
}

QString HomeDesignLayer::titleOf(int id)
{
    switch (id) {
    case 0: return QStringLiteral("户型图");
    case 1: return QStringLiteral("规划布置");
    case 2: return QStringLiteral("地面");
    case 3: return QStringLiteral("天花布置");
    case 4: return QStringLiteral("电路");
    case 100: return QStringLiteral("其它");
    default: return QString();
    }
}

int HomeDesignLayer::nextId()
{
    return g_nextLayerId;
}

void HomeDesignLayer::resetNextId(int id)
{
    g_nextLayerId = id;
}

HomeDesignLayer* HomeDesignLayer::createChild()
{
    auto* child = new HomeDesignLayer(takeNextId());
    m_children.push_back(child);
    if (m_index)
        m_index->enter(child);
    // What the layer writes changed: the design's weight follows.
    entityChanges::notify(this);
    childrenChanged.emit();
    return child;
}

int HomeDesignLayer::takeChild(HomeDesignLayer* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return -1;
    const int place = int(it - m_children.begin());
    m_children.erase(it);
    if (m_index)
        m_index->leave(child);
    // What the layer writes changed: the design's weight follows.
    entityChanges::notify(this);
    childrenChanged.emit();
    return place;
}

void HomeDesignLayer::insertChild(HomeDesignLayer* child, int place)
{
    m_children.insert(m_children.begin() + std::clamp(place, 0, int(m_children.size())), child);
    if (m_index)
        m_index->enter(child);
    // What the layer writes changed: the design's weight follows.
    entityChanges::notify(this);
    childrenChanged.emit();
}

HomeDesignLayer* HomeDesignLayer::findChild(int id) const
{
    for (HomeDesignLayer* child : m_children) {
        if (child->m_id == id)
            return child;
    }
    for (HomeDesignLayer* child : m_children) {
        if (HomeDesignLayer* found = child->findChild(id))
            return found;
    }
    return nullptr;
}

void HomeDesignLayer::collectEntities(std::vector<HomeEntityBase*>& out) const
{
    if (HomeDocument* document = HomeDocument::current())
        document->collectLayerEntities(out, m_id);
}

void HomeDesignLayer::setVisible(bool visible, bool in3d)
{
    // The subtree, each layer after its children, without recursion: a damaged file may nest
    // layers deeply.
    std::vector<HomeDesignLayer*> subtree;
    std::vector<HomeDesignLayer*> pending{this};
    while (!pending.empty()) {
        HomeDesignLayer* layer = pending.back();
        pending.pop_back();
        subtree.push_back(layer);
        pending.insert(pending.end(), layer->m_children.begin(), layer->m_children.end());
    }
    std::reverse(subtree.begin(), subtree.end());
    std::unordered_set<int> ids;
    for (const HomeDesignLayer* layer : subtree)
        ids.insert(layer->m_id);
    // Deleted members follow too: undoing their deletion brings them back as their layer shows.
    if (HomeDocument* document = HomeDocument::current()) {
        const std::vector<HomeEntityBase*> entities = document->entities();
        for (HomeEntityBase* entity : entities) {
            if (ids.count(entity->layerId()) != 0)
                entity->setVisible(visible, in3d);
        }
    }
    for (HomeDesignLayer* layer : subtree)
        layer->HomeEntityBase::setVisible(visible, in3d);
}

rapidxml::xml_node<>* HomeDesignLayer::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    rapidxml::xml_node<>* children = document.allocate_node(rapidxml::node_element, kChildrenElement);
    for (HomeDesignLayer* child : m_children)
        children->append_node(child->saveXml(document));
    element->append_node(children);
    return element;
}

void HomeDesignLayer::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    // A layer read from an element without "id" would otherwise reach the next file with
    // no defined id; a fresh one cannot collide with any other layer.
    if (m_id == kUnassignedId && !element->first_attribute("id"))
        m_id = takeNextId();
    if (m_id >= g_nextLayerId)
        g_nextLayerId = m_id == std::numeric_limits<int>::max() ? m_id : m_id + 1;
    // Reading emits nothing: a layer of a tree may have read another id.
    if (m_index)
        m_index->renumbered(this);

    rapidxml::xml_node<>* children = element->first_node(kChildrenElement);
    if (!children)
        return;
    for (rapidxml::xml_node<>* child = children->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::strcmp(child->name(), staticClassName()) != 0) {
            writeLog("design file: <%s> among the child layers skipped", child->name());
            continue;
        }
        auto* layer = new HomeDesignLayer;
        layer->loadXml(child);
        m_children.push_back(layer);
        if (m_index)
            m_index->enter(layer);
    }
}
