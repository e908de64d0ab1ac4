#include "document/home/DesignLoad.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignPlaces.h"
#include "document/home/DesignWeight.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/HomeEntityBase.h"

#include <QThreadPool>

namespace {

// Lets the file go on a worker thread: its text, its parts' trees and the archive's entries (a
// name, bytes shared with the files kept and a digest for each of hundreds of thousands of
// embedded files) take a time that grows with them.
void letGo(std::unique_ptr<DesignFile> file)
{
    QThreadPool* workers = QThreadPool::globalInstance();
    if (file && workers)
        workers->start([file = std::shared_ptr<DesignFile>(std::move(file))]() mutable { file.reset(); });
}

} // namespace

DesignLoad::DesignLoad(HomeDocument& document, DesignFile& file, Done done)
    : TickSlices::Job("design load"), m_document(document), m_file(&file), m_done(std::move(done))
{
}

DesignLoad::DesignLoad(HomeDocument& document, std::unique_ptr<DesignFile> file, Done done)
    : TickSlices::Job("design load"), m_document(document), m_owned(std::move(file)), m_file(m_owned.get()),
      m_done(std::move(done))
{
}

DesignLoad::~DesignLoad()
{
    abandon();
}

bool DesignLoad::doUnit()
{
    if (m_stage == Stage::Ended)
        return false;
    try {
        step();
    } catch (...) {
        fail();
        throw;
    }
    return true;
}

void DesignLoad::step()
{
    DesignFile& file = *m_file;
    rapidxml::xml_node<>* root = file.root();
    switch (m_stage) {
    case Stage::EmbeddedFiles: {
        // From here until it settles, what happens to the entities is part of the load.
        if (m_next == 0) {
            m_document.weight().beginLoad();
            EmbedFileManager::instance().reserve(file.embeddedFiles().size());
        }
        // Before any entity: materials and models that name an embedded file find it as they
        // load. A file a unit: those the check weighed, no others.
        const std::vector<DesignFile::EmbeddedFile>& embedded = file.embeddedFiles();
        if (m_next < embedded.size()) {
            const DesignFile::EmbeddedFile& found = embedded[m_next++];
            EmbedFileManager::instance().loadFile(found.name, file.archive().entries()[found.entry].data);
            return;
        }
        m_next = 0;
        m_stage = Stage::Symbols;
        return;
    }
    case Stage::Symbols:
        // Before the entities too: objects drawn with an embedded symbol find it.
        m_document.loadEmbedSymbols(root->first_node("embedSymbols"));
        m_stage = Stage::Entities;
        return;
    case Stage::Entities: {
        // Each entity enters its save id as soon as it is read, while it is still in the cache.
        XmlPartedDocument& entities = file.entities();
        if (m_next == entities.partCount()) {
            m_next = 0;
            m_stage = Stage::References;
            return;
        }
        const std::size_t part = m_next++;
        rapidxml::xml_node<>* element = entities.part(part);
        if (HomeEntityBase* entity = element ? createEntityAt(DesignPlace::Entities, element) : nullptr) {
            m_loaded.push_back(entity);
            m_parts.push_back(part);
            entity->registerSaveId(m_saveIds);
        }
        return;
    }
    case Stage::References:
        if (m_next < m_loaded.size()) {
            m_loaded[m_next++]->resolveReferences(m_saveIds);
            return;
        }
        m_stage = Stage::Layers;
        return;
    case Stage::Layers:
        m_document.loadLayers(root->first_node("layers"));
        // Only now do plan items and 3D objects appear, for entities whose references are set.
        m_adding = true;
        m_document.beginAdding(m_loaded.size());
        m_stage = Stage::Adding;
        return;
    case Stage::Adding:
        if (m_added < m_loaded.size()) {
            // The document's from here on, even should adding it fail half-way.
            const std::size_t i = m_added++;
            // Each weighs what the reader found it to weigh, rather than being weighed again.
            m_document.weight().addWeighed(m_loaded[i], file, m_parts[i]);
            m_document.addEntity(m_loaded[i]);
            return;
        }
        m_stage = Stage::Environment;
        return;
    case Stage::Environment: {
        m_document.loadEnv(root->first_node("envs"));
        m_stage = Stage::Ended;
        stop();
        m_loaded.clear();
        m_adding = false;
        m_document.loading.emit(&m_document, false);
        m_document.weight().settle();
        // The text and the archive's entries are let go before the views fill in.
        letGo(std::move(m_owned));
        const Done done = std::move(m_done);
        if (done)
            done(true);
        return;
    }
    case Stage::Ended:
        return;
    }
}

void DesignLoad::abandon()
{
    for (HomeEntityBase* entity : giveUp())
        entity->destroy();
}

std::vector<HomeEntityBase*> DesignLoad::giveUp()
{
    if (m_stage == Stage::Ended)
        return {};
    m_stage = Stage::Ended;
    stop();
    m_document.weight().endLoad();
    std::vector<HomeEntityBase*> made;
    made.swap(m_loaded);
    made.erase(made.begin(), made.begin() + std::ptrdiff_t(m_added));
    if (m_adding) {
        m_adding = false;
        m_document.loading.emit(&m_document, false);
    }
    letGo(std::move(m_owned));
    return made;
}

void DesignLoad::fail()
{
    const bool sliced = isScheduled();
    const Done done = std::move(m_done);
    HomeDocument& document = m_document;
    const auto emptied = [&document, done] {
        document.createDefaults();
        if (ISymbolManager* library = ISymbolManager::service())
            library->loadEmbedSymbols(nullptr);
        if (done)
            done(false);
    };
    // The clear gives the load up, and ends what it made with the rest of the design.
    if (sliced) {
        document.startClear(emptied);
    } else {
        document.clear();
        emptied();
    }
}
