// The ".homx" design file: a zip archive with "main.xml", which describes the document, and
// one "embed/" entry per embedded file in use.

#include "document/home/HomeDocument.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignLoad.h"
#include "document/home/DesignPlaces.h"
#include "document/home/DesignWeight.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Null when no service is registered under the id or the registered one is not an ISymbolManager,
// so callers test the result.
ISymbolManager* symbolLibrary()
{
    return dynamic_cast<ISymbolManager*>(ServiceRegistry::instance()->getService(ISymbolManager::kServiceId));
}

// Previews and entities that are no longer alive stay out of the file. numberEntities and saveXml
// both ask here, so the entities that keep a number are the ones that get an element.
bool isWritten(const HomeEntityBase* entity)
{
    return entity->isAlive() && !entity->isPreview();
}

rapidxml::xml_node<>* appendSection(rapidxml::xml_document<>& document, rapidxml::xml_node<>* root,
                                    const char* name)
{
    // rapidxml keeps the pointer to the name and makes no copy, so the name must outlive the
    // document.
    rapidxml::xml_node<>* section = document.allocate_node(rapidxml::node_element, name);
    root->append_node(section);
    return section;
}

// Numbers every entity from 1 in list order (an entity's numbered parts follow it). The
// entities that are not written, and their parts, then take -1 again: a reference to them
// must not be saved as a number that no saved element carries.
void numberEntities(const std::vector<HomeEntityBase*>& entities)
{
    std::vector<std::pair<int, int>> unwritten; // [first, end) of each unwritten entity
    int next = 1;
    for (HomeEntityBase* entity : entities) {
        const int first = next;
        // The return value is taken as the first number after the entity and its parts: an entity
        // given 5 that returns 8 holds [5, 8), and the next one starts at 8. The max keeps each
        // range at least one number long, so two entities never start at the same number.
        next = std::max(entity->assignSaveId(first), first + 1);
        if (!isWritten(entity))
            unwritten.emplace_back(first, next);
    }
    if (unwritten.empty())
        return;
    // Filled while all the first numbers still stand. A part can then be found by its old number
    // even after its owner has given it another.
    SaveIdMap numbered;
    for (HomeEntityBase* entity : entities)
        entity->registerSaveId(numbered);
    // Ascending, so an owner renumbering its parts comes before the parts themselves.
    for (const auto& [first, end] : unwritten) {
        // A number in the range under which nothing was registered is passed over.
        for (int id = first; id < end; ++id) {
            if (HomeEntityBase* entity = numbered.find(id))
                entity->assignSaveId(-1);
        }
    }
}

// Drops the child elements that are not named `name`, with a log line each.
void keepOnlyElementsNamed(rapidxml::xml_node<>* parent, const char* name)
{
    rapidxml::xml_node<>* child = parent->first_node();
    while (child) {
        // Read before the child may be unlinked from its parent.
        rapidxml::xml_node<>* next = child->next_sibling();
        // Only elements are judged by name; other nodes, such as text or comments, stay where they
        // are.
        if (child->type() == rapidxml::node_element && std::strcmp(child->name(), name) != 0) {
            writeLog("design file: <%s> under <%s> skipped", child->name(), parent->name());
            parent->remove_node(child);
        }
        child = next;
    }
}

// A null parent counts as an empty section. The next sibling is read after the visit, so the
// visitor must not remove the element it is given.
template <class Visit> void forEachElement(rapidxml::xml_node<>* parent, Visit visit)
{
    if (!parent)
        return;
    for (rapidxml::xml_node<>* child = parent->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            visit(child);
    }
}

} // namespace

void HomeDocument::numberForSave()
{
    numberEntities(entities());
}

rapidxml::xml_node<>* HomeDocument::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* root = EntityBase::saveXml(document);
    // Numbering is complete before the first entity is written, so an entity can refer to one that
    // comes later in the list.
    numberForSave();
    rapidxml::xml_node<>* entities = appendSection(document, root, DesignFile::kEntitiesSection);
    for (HomeEntityBase* entity : m_entities) {
        if (isWritten(entity))
            entities->append_node(entity->saveXml(document));
    }
    return root;
}

// Without entities, the entities section is still added but left empty, and nothing is numbered
// here. The sections that follow are appended even when there is nothing to put in them.
rapidxml::xml_node<>* HomeDocument::writeMainXml(rapidxml::xml_document<>& document, bool withEntities)
{
    m_docVersion = QString::fromLatin1(kDocVersion);
    m_appVersion = QString::fromLatin1(getAppVersion());

    rapidxml::xml_node<>* root = nullptr;
    if (withEntities) {
        root = saveXml(document);
    } else {
        // The qualified call goes past HomeDocument::saveXml, which would number the entities and
        // write them.
        root = EntityBase::saveXml(document);
        appendSection(document, root, DesignFile::kEntitiesSection);
    }
    document.append_node(root);

    rapidxml::xml_node<>* symbols = appendSection(document, root, "embedSymbols");
    if (ISymbolManager* library = symbolLibrary())
        library->saveEmbedSymbols(symbols, document);

    rapidxml::xml_node<>* envs = appendSection(document, root, "envs");
    if (m_env)
        envs->append_node(m_env->saveXml(document));

    rapidxml::xml_node<>* layers = appendSection(document, root, "layers");
    for (HomeDesignLayer* layer : m_layers)
        layers->append_node(layer->saveXml(document));
    return root;
}

// Does the whole save before returning, on a job that lives only for this call.
bool HomeDocument::save(const QString& path, DesignLimit* refused)
{
    // Reset before the busy test, so a save turned down for being busy returns false with None
    // rather than with a limit left from an earlier call.
    if (refused)
        *refused = DesignLimit::None;
    if (isBusy()) {
        writeLog("design file: %s not written: the design is being opened, emptied or saved",
                 path.toLocal8Bit().constData());
        return false;
    }
    // Declared before the job, and so destroyed after it: the callback's reference holds for the
    // job's whole life.
    DesignSave::Outcome outcome;
    DesignSave save(*this, path, [&outcome](const DesignSave::Outcome& told) { outcome = told; });
    save.saveHere();
    if (refused)
        *refused = outcome.refused;
    return outcome.written;
}

// True means only that the save has started; its result comes through done. When the document is
// busy, done is dropped without being called.
bool HomeDocument::startSave(const QString& path, std::function<void(const DesignSave::Outcome&)> done)
{
    if (isBusy()) {
        writeLog("design file: %s not written: the design is being opened, emptied or saved",
                 path.toLocal8Bit().constData());
        return false;
    }
    // The earlier job is handed to retireJob rather than left for the assignment below to destroy.
    retireJob(std::move(m_save));
    // The job is in its member before it starts, so whatever start runs already finds it there.
    m_save = std::make_unique<DesignSave>(*this, path, std::move(done));
    m_save->start();
    return true;
}

// The file can live on the stack here because the overload below finishes the load before it
// returns.
bool HomeDocument::load(const QString& path)
{
    DesignFile file(path);
    return load(file);
}

bool HomeDocument::load(DesignFile& file)
{
    if (!file.root() || isBusy())
        return false;
    // Stays false unless the job's callback reports success during finish.
    bool read = false;
    retireJob(std::move(m_load));
    m_load = std::make_unique<DesignLoad>(*this, file, [&read](bool done) { read = done; });
    m_load->finish();
    return read;
}

// Takes the file over. If the load is refused, the file is closed with the parameter and done is
// not called; otherwise the job owns both.
bool HomeDocument::startLoad(std::unique_ptr<DesignFile> file, std::function<void(bool)> done)
{
    if (!file || !file->root() || isBusy())
        return false;
    retireJob(std::move(m_load));
    m_load = std::make_unique<DesignLoad>(*this, std::move(file), std::move(done));
    m_load->start();
    return true;
}

void HomeDocument::loadEmbedSymbols(rapidxml::xml_node<>* embedSymbols)
{
    // Foreign elements are dropped first, so the library meets only symbol definitions. A missing
    // section is still passed on, as null.
    if (embedSymbols)
        keepOnlyElementsNamed(embedSymbols, SymbolDefine::staticClassName());
    if (ISymbolManager* library = symbolLibrary())
        library->loadEmbedSymbols(embedSymbols);
}

// To be called before the entities are added, with the number about to come; the loading signal
// goes out once the room is made.
void HomeDocument::beginAdding(std::size_t count)
{
    // The lists grow once for the whole design instead of rehashing as they fill.
    m_entities.reserve(m_entities.size() + count);
    m_places.reserve(m_places.size() + count);
    if (I2DSceneManager* pickSet = I2DSceneManager::service())
        pickSet->reserve(count);
    loading.emit(this, true);
}

void HomeDocument::loadLayers(rapidxml::xml_node<>* layers)
{
    // A return inside the visitor skips just that element, and the remaining layers are still
    // read.
    forEachElement(layers, [this](rapidxml::xml_node<>* element) {
        if (std::strcmp(element->name(), HomeDesignLayer::staticClassName()) != 0) {
            writeLog("design file: <%s> under layers skipped", element->name());
            return;
        }
        const rapidxml::xml_attribute<>* id = element->first_attribute("id");
        // A layer element without an id is looked up as layer 0. Layers are not created here: the
        // element's content goes into a layer the document already has.
        const int layerId = id ? parseInt(id->value(), id->value_size()) : 0;
        HomeDesignLayer* layer = findLayer(layerId);
        if (!layer) {
            writeLog("design file: layer %d skipped, the document has no such layer", layerId);
            return;
        }
        layer->loadXml(element);
    });
}

void HomeDocument::loadEnv(rapidxml::xml_node<>* envs)
{
    rapidxml::xml_node<>* element = envs ? envs->first_node() : nullptr;
    // Finds the first element past any text or comments; later elements in the section are not
    // read.
    while (element && element->type() != rapidxml::node_element)
        element = element->next_sibling();
    if (!element || !m_env)
        return;
    // An element of another class than the current environment's leaves that environment
    // unchanged.
    if (std::strcmp(element->name(), m_env->className()) != 0) {
        writeLog("design file: <%s> under envs skipped", element->name());
        return;
    }
    m_env->loadXml(element);
}
