#pragma once

#include "document/home/DesignFile.h"
#include "document/home/DesignLimit.h"
#include "document/home/EntityHoldings.h"
#include "foundation/EntityChanges.h"
#include "foundation/Signal.h"
#include "foundation/WeakRef.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class EntityBase;
class HomeDocument;
class HomeEntityBase;

// What the design being edited weighs as the design file's reader (DesignFile) would count the
// file a save writes: its entities' kinds and what they hold (EntityHoldings, shared work
// once), the size, elements and attributes of "main.xml" and of its outline, and the embedded
// files in use. It follows the changes (entityChanges): an entity is weighed again, by writing
// its element as a save does, only once it or one of its parts changed, and the entities of an
// opened file start from what the reader weighed. The document owns it and tells it of the
// entities that come and go; ChangeGate asks it whether a change may stay.
class DesignWeight {
public:
    // What one entity weighs in the file: its kinds and holdings, and its element as a save
    // writes it.
    struct EntityWeight : DesignFile::PartWeight {};
    // What the whole design weighs, each measure with its limit (limitPassed).
    struct Totals {
        std::size_t kindUnits = 0;
        std::size_t heldUnits = 0; // shared work once
        std::size_t elements = 0;  // of "main.xml", the outline's included
        std::size_t attributes = 0;
        std::size_t outlineElements = 0; // beside the entities
        std::size_t outlineAttributes = 0;
        qint64 mainBytes = 0;
        qint64 embeddedBytes = 0; // the embedded files in use
        // What the design holds beside its entities: its layers, embedded symbol entries and
        // embedded files in use (EntityHoldings::outlineWeight, embeddedFileUnits), counted
        // with the entities against DesignFile::kMaxDesignUnits.
        std::size_t outlineUnits = 0;
    };

    explicit DesignWeight(HomeDocument& document);
    ~DesignWeight();
    // Follows the changes of the entities from now on: the current document's weight does
    // (a document made for a while beside it, or read in passing, does not).
    void listen();
    DesignWeight(const DesignWeight&) = delete;
    DesignWeight& operator=(const DesignWeight&) = delete;

    // The document's entities as they enter and leave its list. An entity of an opened file
    // takes what the reader weighed for its part of the file: what happens to the entities
    // from beginLoad until settle is part of the load.
    void add(HomeEntityBase* entity);
    void beginLoad();
    void endLoad() noexcept;
    void addWeighed(HomeEntityBase* entity, const DesignFile& file, std::size_t part);
    void remove(HomeEntityBase* entity);
    // The document was emptied.
    void clear();
    // The design as it is now (just opened or new) is the one later changes are measured
    // against.
    void settle();

    Totals totals();
    // The first limit the design as it is now passes; None while its file would open.
    DesignLimit limitPassed();
    // Whether the design may stay as it is after a change: within every limit, or past one
    // by no more than when it was last admitted (so that taking away is always allowed).
    // When it may not, refused tells why. ChangeGate's check.
    bool admitChange();

    // For an import or a panel to ask before it changes anything: the first limit the design
    // would pass with an entity of that weight added, or in place of `replacing`, and
    // `embeddedBytes` more of files embedded; None when its file would still open. Shared work
    // the design holds already adds nothing.
    DesignLimit limitPassedWith(const EntityWeight& entity, HomeEntityBase* replacing = nullptr,
                                qint64 embeddedBytes = 0);
    // Whether a copy of each of the entities may be added (a copy weighs what its entity does,
    // and shares the work its entity shares): when not, refused tells why. Asked before the
    // copies are made, so that a copy the design cannot hold is refused before it costs
    // anything.
    bool admitCopies(const std::vector<HomeEntityBase*>& sources);
    // What an entity's element weighs in this design, with the design's embedded files and
    // those `extra` gives (files about to be embedded; empty bytes for none) beside them.
    EntityWeight weigh(const rapidxml::xml_node<>& element, const EntityHoldings::EmbeddedFiles& extra = {});
    // The first limit the design would pass were the attribute `field` of the entity's own
    // element `value` (the text of a text being typed); None when it would still open.
    DesignLimit limitPassedIfSet(HomeEntityBase* entity, const char* field, const QString& value);

    // A change was refused for passing the limit.
    Signal<void(DesignLimit)> refused;

private:
    struct Record {
        HomeEntityBase* entity = nullptr;
        EntityWeight weight;
        bool written = false; // alive and not a preview when weighed
        bool dirty = false;
        // The weight is that of the element as the entity writes it now, written or not: its
        // deletion and its undo only enter or leave it again.
        bool elementKnown = false;
        bool rewrite = false; // what it writes may have changed since

    };
    // The sums over the written entities.
    struct EntitySums {
        std::size_t count = 0;
        Totals totals;
    };
    struct SharedUse {
        std::size_t count = 0;
        std::size_t units = 0;
    };

    static void onChanged(void* self, EntityBase* changed, entityChanges::Change change);
    void changed(EntityBase* changed, entityChanges::Change change);
    void markDirty(const HomeEntityBase* entity, Record& record, bool rewrite = true);
    // Weighs again what changed since the last time.
    void refresh();
    // Weighs every entity, learning which entity each part belongs to.
    void learnAll();
    // An entity whose alive flag alone changed: its known weight enters or leaves the sums.
    void rejoin(const HomeEntityBase* entity, Record& record);
    // Writes the entity as a save does and weighs it; the parts it writes are entered as
    // its own (and in seen, when given).
    void reweigh(const HomeEntityBase* entity, Record& record, EntityHoldings& holdings,
                 std::unordered_set<const EntityBase*>* seen);
    void countOutline();
    void enter(const EntityWeight& weight);
    void leave(const EntityWeight& weight);
    void useShared(const std::vector<EntityHoldings::Shared>& shared);
    void releaseShared(const std::vector<EntityHoldings::Shared>& shared);
    EntityHoldings holdings(const EntityHoldings::EmbeddedFiles& extra = {}) const;
    // What a save writes of each class, taken when first weighed (on the GUI thread).
    const SavedForms& forms();
    EntityWeight weighElement(const rapidxml::xml_node<>& element, EntityHoldings& holdings);
    // The first limit `now` passes, and passes by more than `before` does; by a change from
    // `before`, or as the reader tells it.
    static DesignLimit firstPassed(const Totals& now, const Totals& before, bool byChange);

    HomeDocument& m_document;
    std::shared_ptr<const SavedForms> m_forms;
    std::unordered_map<const EntityBase*, Record> m_records;
    std::vector<const HomeEntityBase*> m_dirty;
    // Entities weighed while previews: placing one clears the flag without a signal.
    std::vector<const HomeEntityBase*> m_previews;
    // The entity each part was last written with.
    std::unordered_map<const EntityBase*, const HomeEntityBase*> m_owners;
    // Parts that changed since the last refresh, with the entity they were last written with.
    struct ChangedPart {
        WeakRef<EntityBase> part;
        const HomeEntityBase* owner = nullptr;
    };
    std::unordered_map<const EntityBase*, ChangedPart> m_changedParts;
    // Changed objects that are no entity and no known part, looked at in the next refresh.
    std::vector<WeakRef<EntityBase>> m_unknown;
    QSet<const EntityBase*> m_unknownSet;
    // What the outline writes, and objects found in no written element: their changes do
    // not touch the entities.
    QHash<const EntityBase*, WeakRef<EntityBase>> m_outline;
    QHash<const EntityBase*, WeakRef<EntityBase>> m_strangers;
    bool m_outlineDirty = true;
    std::vector<const void*> m_symbols;

    EntitySums m_entities;
    // The outline's elements, attributes and printed bytes, and the embedded files' bytes.
    Totals m_outlineTotals;
    // The outline's own units, and the drawings of its embedded symbols as shared work.
    std::size_t m_outlineUnits = 0;
    std::vector<EntityHoldings::Shared> m_outlineShared;
    std::size_t m_embeddedFiles = 0; // in use
    qint64 m_sectionGrowth = 0;
    QHash<QString, SharedUse> m_shared;
    // Of those, the fonts texts ask for (EntityHoldings::fontUnits).
    std::size_t m_fonts = 0;
    Totals m_admitted;
    bool m_writing = false;
    bool m_loading = false;
    bool m_listening = false;
};
