/*
 * Keeps the current design's entity list, its environment and its top-level layers, and starts the
 * jobs that empty it. The entity list and a map from entity to list index change together: adding
 * fills both, while destruction drops the map entry and leaves a null slot that entities() later
 * sweeps out. Signals drive much of the upkeep, since a destroyed entity or a changed layer id
 * calls back into the document. createCurrent has to run before current() gives a document, and
 * createDefaults fills only one that has neither environment nor layers.
 */
#include "document/home/HomeDocument.h"

#include "document/storage/EmbedFile.h"
#include "document/home/DesignLoad.h"
#include "document/home/DesignTeardown.h"
#include "document/home/DesignWeight.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/home/I2DSceneManager.h"
#include "document/home/PlanExtent.h"

#include "foundation/ChangeGate.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/WeakRef.h"

#include <algorithm>

Signal<void(HomeDocument*)> documentChanged;
Signal<void()> documentReset;

namespace {

HomeDocument* g_current = nullptr;

// The z offset that `better` keeps over all entities at the z level of the type; 0 if none.
template <class Better>
float extremeZOffset(const std::vector<HomeEntityBase*>& entities, int typeId, Better better)
{
    // Types that share a z level are compared together, so the result may come from an entity of
    // another type.
    const int level = HomeEntityBase::zLevelOfType(typeId);
    bool found = false;
    float result = 0;
    for (HomeEntityBase* entity : entities) {
        if (entity->typeZLevel() != level)
            continue;
        // The first match is taken as it is rather than compared with the initial 0: for offsets
        // -3 and -1 the maximum is -1, not 0.
        result = found ? better(result, entity->zOffset()) : entity->zOffset();
        found = true;
    }
    return result;
}

} // namespace

HomeDocument::HomeDocument() : m_docVersion(QStringLiteral("2.0")), m_weight(std::make_unique<DesignWeight>(*this))
{
    entityLayerChanged.connect(this, &HomeDocument::onEntityLayerChanged);
}

HomeDocument::~HomeDocument()
{
    entityLayerChanged.disconnect(this, &HomeDocument::onEntityLayerChanged);
    // Entities are not ended here, so one that outlives the document must not call back into it.
    // entities() sweeps out the nulls first, which makes each pointer in the loop usable.
    for (HomeEntityBase* entity : entities())
        entity->destroyed.disconnect(this, &HomeDocument::onEntityDestroyed);
}

void HomeDocument::declareFields(ClassDefinitionBase& definition)
{
    definition.addStringField("docVersion", &HomeDocument::m_docVersion);
    definition.addStringField("appVersion", &HomeDocument::m_appVersion);
}

HomeDocument* HomeDocument::current()
{
    return g_current;
}

void HomeDocument::createCurrent()
{
    g_current = new HomeDocument;
    g_current->weight().listen();
    // The gate looks up g_current at each call instead of capturing the document, and lets changes
    // through while there is none.
    ChangeGate::set([] { return !g_current || g_current->weight().admitChange(); });
    documentChanged.emit(g_current);
    g_current->createDefaults();
}

void HomeDocument::addEntity(HomeEntityBase* entity)
{
    // A second entry would be destroyed twice by clear().
    if (!entity || !m_places.emplace(entity, m_entities.size()).second)
        return;
    m_entities.push_back(entity);
    m_weight->add(entity);
    // Hidden before its plan item and 3D object exist: it joins its layer as the layer shows.
    if (HomeDesignLayer* layer = findLayer(entity->layerId())) {
        // This only ever hides: an entity that arrives hidden stays so in a visible layer, whereas
        // onEntityLayerChanged sets the flag both ways.
        for (bool in3d : {false, true}) {
            if (!layer->isVisible(in3d))
                entity->setVisible(false, in3d);
        }
    }
    entityAdded.emit(this, entity);
    if (I2DSceneManager* pickSet = I2DSceneManager::service())
        pickSet->addEntity(entity);
    entity->destroyed.connect(this, &HomeDocument::onEntityDestroyed);
}

void HomeDocument::onEntityLayerChanged(HomeEntityBase* entity)
{
    // Entities being made or read name their layer before they join a document.
    if (!holds(entity))
        return;
    // Deleted entities follow too: undoing their deletion brings them back as their layer shows.
    HomeDesignLayer* layer = findLayer(entity->layerId());
    // With an id that no layer of the tree has, the entity keeps the visibility it had.
    if (!layer)
        return;
    for (bool in3d : {false, true}) {
        const bool shown = layer->isVisible(in3d);
        if (entity->isVisible(in3d) != shown)
            entity->setVisible(shown, in3d);
    }
}

void HomeDocument::onEntityDestroyed(DestroySender* sender)
{
    auto* entity = static_cast<HomeEntityBase*>(sender);
    const auto found = m_places.find(entity);
    if (found == m_places.end())
        return;
    const std::size_t place = found->second;
    m_places.erase(found);
    m_weight->remove(entity);
    // Not there while the document clears: the list was handed over to clear() then.
    if (place < m_entities.size() && m_entities[place] == entity) {
        m_entities[place] = nullptr;
        // Sweeping only when more than half the slots are null spreads its cost over many
        // removals: with 10 slots the fifth null is left (5 > 5 fails), and the sixth triggers a
        // sweep down to 4.
        ++m_gone;
        // The list holds at most twice what the document does.
        if (m_gone > m_entities.size() / 2)
            entities();
    }
}

// The reference is to the live list, so adding an entity or sweeping during a loop invalidates the
// loop's iterators; HomeDesignLayer::setVisible iterates over a copy.
const std::vector<HomeEntityBase*>& HomeDocument::entities() const
{
    if (m_gone > 0) {
        m_entities.erase(std::remove(m_entities.begin(), m_entities.end(), nullptr), m_entities.end());
        // Entities after a gap have moved down, so their places are renumbered: [A, null, B]
        // becomes [A, B] and B goes from 2 to 1. The map gains no keys, because onEntityDestroyed
        // erased those of the ended entities.
        for (std::size_t i = 0; i < m_entities.size(); ++i)
            m_places[m_entities[i]] = i;
        m_gone = 0;
    }
    return m_entities;
}

void HomeDocument::clear()
{
    startClear({});
    m_teardown->finish();
}

void HomeDocument::startClear(std::function<void()> done)
{
    // Queued before the test for a teardown under way, so that a caller who joins one is still
    // told when it ends.
    if (done)
        m_cleared.push_back(std::move(done));
    if (m_teardown && m_teardown->isUnderWay())
        return;
    // What a load given up made goes with the rest, in the same slices.
    std::vector<HomeEntityBase*> made;
    if (m_load)
        made = m_load->giveUp();
    retireJob(std::move(m_teardown));
    m_teardown = std::make_unique<DesignTeardown>(*this, [this] {
        // The callbacks are moved out before they run: one that calls startClear appends to
        // m_cleared, which would otherwise invalidate this loop, and its callback waits for the
        // next teardown.
        std::vector<std::function<void()>> cleared;
        cleared.swap(m_cleared);
        for (const std::function<void()>& told : cleared)
            told();
    });
    m_teardown->begin(std::move(made));
    m_teardown->start();
}

void HomeDocument::takeDownFirst(std::function<bool()> step)
{
    if (m_teardown && m_teardown->isUnderWay())
        m_teardown->addFirst(std::move(step));
}

bool HomeDocument::isBusy() const
{
    return isLoading() || (m_save && m_save->isUnderWay()) || (m_teardown && m_teardown->isUnderWay());
}

bool HomeDocument::isLoading() const
{
    return m_load && m_load->isUnderWay();
}

void HomeDocument::retireJob(std::unique_ptr<TickSlices::Job> job)
{
    if (!job)
        return;
    // The posted call does nothing itself; its capture is the last owner, so the job ends when the
    // queue lets go of the call. Shared ownership keeps the lambda copyable, which a captured
    // unique_ptr would not.
    std::shared_ptr<TickSlices::Job> retired(std::move(job));
    DeferredCallQueue::post([retired] {});
}

void HomeDocument::createDefaults()
{
    // Clears joined into one teardown may each give the document its defaults as it ends.
    if (m_env || !m_layers.empty())
        return;
    m_env = new HomeEnv;
    // The environment is announced like an entity but never enters the list, so holds() is false
    // for it and entities() leaves it out.
    entityAdded.emit(this, m_env);

    HomeDesignLayer::resetNextId(HomeDesignLayer::kFirstChildId);
    for (int id : HomeDesignLayer::kTopLevelIds) {
        m_layers.push_back(new HomeDesignLayer(id));
        m_layerIndex.enter(m_layers.back());
    }
}

template <class Out> void HomeDocument::collectInto(Out& out, int typeId) const
{
    for (HomeEntityBase* entity : entities()) {
        if (entity->isAlive() && !entity->isPreview() && (typeId == 0 || entity->typeId() == typeId))
            out.push_back(entity);
    }
}

void HomeDocument::collectEntities(std::vector<HomeEntityBase*>& out, int typeId) const
{
    collectInto(out, typeId);
}

void HomeDocument::collectEntities(std::list<HomeEntityBase*>& out, int typeId) const
{
    collectInto(out, typeId);
}

void HomeDocument::collectLayerEntities(std::vector<HomeEntityBase*>& out, int layerId) const
{
    for (HomeEntityBase* entity : entities()) {
        if (entity->layerId() == layerId && entity->isAlive())
            out.push_back(entity);
    }
}

Box2d HomeDocument::getBounds2d() const
{
    Box2d result;
    for (HomeEntityBase* entity : entities()) {
        const OrientedRect2d bounds = entity->bounds();
        if (hasPlanExtent(bounds))
            result.merge(bounds.boundingBox());
    }
    return result;
}

float HomeDocument::getMaxZOffset(int typeId) const
{
    // std::max is an overloaded template and cannot be passed by name for a deduced parameter,
    // hence the lambda.
    return extremeZOffset(entities(), typeId, [](float a, float b) { return std::max(a, b); });
}

float HomeDocument::getMinZOffset(int typeId) const
{
    return extremeZOffset(entities(), typeId, [](float a, float b) { return std::min(a, b); });
}
