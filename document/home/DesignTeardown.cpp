#include "document/home/DesignTeardown.h"

#include "document/environment/HomeEnv.h"
#include "document/home/DesignWeight.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "foundation/CommandManager.h"
#include "foundation/HomeEntityBase.h"

DesignTeardown::DesignTeardown(HomeDocument& document, std::function<void()> done)
    : TickSlices::Job("design teardown"), m_document(document), m_done(std::move(done))
{
}

void DesignTeardown::begin(std::vector<HomeEntityBase*> made)
{
    m_document.clearing.emit(&m_document);
    m_document.weight().clear();
    // Ended in list order. The list is handed over first: erasing each entity from the front
    // of the list as it ends would make clearing a large design quadratic. Listeners meanwhile
    // see a list without the entities still to go. The places of those that ended go first.
    m_document.entities();
    std::vector<HomeEntityBase*> listed;
    listed.swap(m_document.m_entities);
    m_entities.reserve(listed.size() + made.size());
    m_entities.assign(listed.begin(), listed.end());
    m_entities.insert(m_entities.end(), made.begin(), made.end());
}

void DesignTeardown::addFirst(Step step)
{
    m_first.push_back(std::move(step));
}

bool DesignTeardown::doUnit()
{
    switch (m_stage) {
    case Stage::Views:
        // A step may hand over another: the deque keeps the one running where it is.
        if (!m_first.empty()) {
            if (!m_first.front()())
                m_first.pop_front();
            return true;
        }
        m_stage = Stage::History;
        return true;
    case Stage::History:
        // Commands holding deleted entities end them, now that the views have let go of them.
        if (ICommandManager* commands = ICommandManager::service())
            commands->clear();
        m_stage = Stage::Entities;
        return true;
    case Stage::Entities:
        while (m_next < m_entities.size()) {
            const WeakRef<HomeEntityBase> entity = m_entities[m_next++];
            if (entity) {
                entity->destroy();
                return true;
            }
        }
        m_entities.clear();
        m_stage = Stage::Environment;
        return true;
    case Stage::Environment:
        if (HomeEnv* env = m_document.m_env) {
            m_document.m_env = nullptr;
            env->destroy();
        }
        m_layers.swap(m_document.m_layers);
        m_next = 0;
        m_stage = Stage::Layers;
        return true;
    case Stage::Layers:
        if (m_next < m_layers.size()) {
            m_layers[m_next++]->destroy();
            return true;
        }
        m_layers.clear();
        m_stage = Stage::EmbeddedFiles;
        return true;
    case Stage::EmbeddedFiles:
        // Last, once nothing refers to them; the newest first, each out of the engine's copy too.
        if (EmbedFileManager::instance().removeLast())
            return true;
        break;
    case Stage::Ended:
        return false;
    }
    m_stage = Stage::Ended;
    stop();
    // An entity whose adding failed half-way never said it ended.
    m_document.m_places.clear();
    HomeEntityBase::reportLiveCount();
    // With its files gone the mirror lets go of the engine's textures of the design's pictures.
    EmbedFileManager::instance().clear();
    // What ending them announced is of no design.
    m_document.weight().clear();
    const std::function<void()> done = std::move(m_done);
    if (done)
        done();
    return false;
}
