#pragma once

#include "document/home/DesignLimit.h"
#include "document/home/DesignSave.h"
#include "document/home/DesignSaveTime.h"
#include "document/home/LayerIndex.h"
#include "foundation/EntityBase.h"
#include "foundation/Signal.h"
#include "foundation/SmallBlocks.h"
#include "foundation/TickSlices.h"
#include "foundation/geometry/Box2d.h"

#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class DesignFile;
class DesignLoad;
class DesignTeardown;
class DesignWeight;
class HomeDesignLayer;
class HomeEntityBase;
class HomeEnv;

// The design being edited: its top-level entities in the order they were added, its six
// top-level layers and its lighting environment. The program has one document for its
// whole run; New and Open empty and refill it. Parts of an entity (wall joints, openings,
// corner points, materials) belong to that entity and never enter the list.
class HomeDocument : public EntityBase {
public:
    HomeDocument();
    ~HomeDocument() override;
    HomeDocument(const HomeDocument&) = delete;
    HomeDocument& operator=(const HomeDocument&) = delete;

    REFLECTED_CLASS(HomeDocument, 0)
    static void declareFields(ClassDefinitionBase& definition);
    // The version of the file format a save writes.
    static constexpr const char* kDocVersion = "2.0";

    // A new top-level entity (its plan item and 3D object are made here), and the
    // environment when the defaults are created.
    Signal<void(HomeDocument*, HomeEntityBase*)> entityAdded;
    // Announced by clear() before anything ends: a view of the whole document may take
    // itself down ahead of the entities (takeDownFirst) rather than follow each entity out.
    Signal<void(HomeDocument*)> clearing;
    // Announced by a load with true before it adds the design's entities and with false once
    // they are all in: a view may make its part of them afterwards, a slice at a time.
    Signal<void(HomeDocument*, bool)> loading;

    // The one document; null until createCurrent has run.
    static HomeDocument* current();
    // Creates the document, makes it current, announces it through documentChanged and
    // gives it its defaults (so listeners connected on the announcement see them). Its weight
    // decides from then on whether a change may stay (ChangeGate).
    static void createCurrent();

    // Appends the entity, hides it in the views where its layer is hidden, announces it,
    // makes it pickable in the plan and removes it from the list when it is destroyed. Null
    // and entities already in the list are ignored. From then on, whenever its layer id
    // changes (by any edit, undo or redo), it shows in each view exactly when its new layer
    // does, and so leaves the selection as that layer hides it.
    void addEntity(HomeEntityBase* entity);
    // Whether the entity is one of the list's (a part of an entity never is).
    bool holds(const HomeEntityBase* entity) const { return m_places.count(entity) != 0; }
    // Empties the document: the command history, every entity, the environment, the layers
    // and the embedded files. The defaults are not recreated. A load under way is given up,
    // and what it made ends with the rest (its `done` is not told).
    void clear();
    // The same a slice at a time (DesignTeardown), so that no step of the GUI thread ends a
    // whole large design; `done` is told once the document is empty. A clear under way goes on
    // with the new `done` added.
    void startClear(std::function<void()> done);
    // Run by the clearing, in the order handed over, before any entity ends: a unit of a view's
    // teardown per call, until the step returns false. Only while `clearing` is announced.
    void takeDownFirst(std::function<bool()> step);
    // A load, a clear or a save is under way: the design is not whole or is being written, and
    // nothing may edit or save it.
    bool isBusy() const;
    // A load is under way.
    bool isLoading() const;
    // Gives an empty document its environment and its six top-level layers, and restarts
    // child layer ids at 101; a document that has them keeps them.
    void createDefaults();

    // What the design weighs as its file would, kept as it changes.
    DesignWeight& weight() const { return *m_weight; }

    HomeEnv* getEnv() const { return m_env; }
    const std::vector<HomeDesignLayer*>& layers() const { return m_layers; }
    const std::vector<HomeEntityBase*>& entities() const;
    // The layer of the tree with the id (LayerIndex::find); null if none.
    HomeDesignLayer* findLayer(int id) const { return m_layerIndex.find(id); }

    // Append the alive, non-preview entities of the type (0: of every type), in list order.
    void collectEntities(std::vector<HomeEntityBase*>& out, int typeId) const;
    void collectEntities(std::list<HomeEntityBase*>& out, int typeId) const;
    // Appends the alive entities of the layer, previews included, in list order.
    void collectLayerEntities(std::vector<HomeEntityBase*>& out, int layerId) const;

    // The plan box around every entity of the list, deleted ones included; entities
    // without plan extent do not count. Empty for a document without such entities.
    Box2d getBounds2d() const;
    // The largest (smallest) z offset among the entities, deleted ones included, that stand
    // at the z level of the type; 0 when there are none.
    float getMaxZOffset(int typeId) const;
    float getMinZOffset(int typeId) const;

    // The shift that would bring the plan box of an object being placed or moved against
    // the face of a nearby axis-aligned wall or the side of a pillar, when one lies within
    // 0.2 m (gaps of exactly 0.2 m or 0 do not count). x and y are found independently;
    // the entity later in the list wins. Deleted walls and pillars count. Returns whether
    // any shift was found; offset is (0, 0) otherwise.
    bool snapToWallsAndPillars(const Box2d& box, Vector2& offset) const;

    // Writes the design as a ".homx" file at the path. The old file is replaced only once
    // the new one is complete; returns whether it was. The file's entries are dated with the
    // time of the save, or of an earlier save of the same content (DesignSaveTime). What would
    // be written is first read as an open reads it (DesignFile): a file the program would
    // refuse to open is not written, and `refused` (when given) says which limit it passes.
    bool save(const QString& path, DesignLimit* refused = nullptr);
    // The same a slice at a time, the file made and written on a worker thread (DesignSave):
    // `done` is told the outcome once it is known. Nothing may change the design meanwhile.
    // False, with nothing done, while the document is busy.
    bool startSave(const QString& path, std::function<void(const DesignSave::Outcome&)> done);
    // Reads a ".homx" file into this document, which holds only its defaults (New ran just
    // before). A file that is no readable design is refused before anything changes;
    // elements that do not belong where they stand are skipped with a log line. Returns
    // whether the design was read. A load that fails half-way leaves the document emptied
    // back to its defaults.
    bool load(const QString& path);
    // The same with a file already read (and found readable or not).
    bool load(DesignFile& file);
    // The same with a file found readable, a slice at a time (DesignLoad); `done` is told
    // whether the design was read once it is whole, or once a failed load has emptied the
    // document back to its defaults. False, with nothing done, while the document is busy.
    bool startLoad(std::unique_ptr<DesignFile> file, std::function<void(bool)> done);
    // The root element with the two version fields and the "entities" element. Numbers
    // every entity of the list first (saved or not, so saved numbers may have gaps); an
    // entity that is not written takes -1 again, so a reference to it is written as -1.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // The whole of "main.xml" appended to the document: the root (saveXml, with the entities
    // or with their section empty), the embedded symbols, the environment and the layers.
    rapidxml::xml_node<>* writeMainXml(rapidxml::xml_document<>& document, bool withEntities);

    QString docVersion() const { return m_docVersion; }
    QString appVersion() const { return m_appVersion; }

private:
    friend class DesignLoad;
    friend class DesignSave;
    friend class DesignTeardown;

    // Numbers every entity for a save (saveXml).
    void numberForSave();

    void onEntityDestroyed(DestroySender* sender);
    void onEntityLayerChanged(HomeEntityBase* entity);
    template <class Out> void collectInto(Out& out, int typeId) const;
    // Nothing changes when the element is missing.
    void loadLayers(rapidxml::xml_node<>* layers);
    void loadEnv(rapidxml::xml_node<>* envs);
    // The drawings the design embeds, into the symbol library.
    void loadEmbedSymbols(rapidxml::xml_node<>* embedSymbols);
    // Announces the adding of that many entities a load made (loading).
    void beginAdding(std::size_t count);
    // Ends a job of the document's at the next tick at the soonest: it may be the one whose
    // unit is running.
    static void retireJob(std::unique_ptr<TickSlices::Job> job);

    QString m_docVersion;
    QString m_appVersion;
    // An entity that ends leaves a null in its place until the list is next asked for: ending
    // many entities of a large design costs each of them the same.
    mutable std::vector<HomeEntityBase*> m_entities;
    mutable std::size_t m_gone = 0;
    // The same entities with their places in the list, for the test that keeps an entity from
    // entering it twice.
    using Places = std::unordered_map<const HomeEntityBase*, std::size_t, std::hash<const HomeEntityBase*>,
                                      std::equal_to<const HomeEntityBase*>,
                                      SmallBlockAllocator<std::pair<const HomeEntityBase* const, std::size_t>>>;
    mutable Places m_places;
    std::vector<HomeDesignLayer*> m_layers;
    // Every layer of the tree, the top-level ones first.
    LayerIndex m_layerIndex;
    HomeEnv* m_env = nullptr;
    DesignSaveTime m_saveTime;
    std::unique_ptr<DesignWeight> m_weight;
    std::unique_ptr<DesignLoad> m_load;
    std::unique_ptr<DesignSave> m_save;
    std::unique_ptr<DesignTeardown> m_teardown;
    // What the clear under way tells as it ends.
    std::vector<std::function<void()>> m_cleared;
};

// Emitted once, when the document is created; views connect to its entityAdded here.
extern Signal<void(HomeDocument*)> documentChanged;
// Emitted by the shell after New and after Open have finished.
extern Signal<void()> documentReset;
