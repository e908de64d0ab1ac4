/*
 * Keeps a running weight of the design in memory and tells whether it, or a change to it, passes a
 * limit that opening the saved file would meet. Change signals do little: they mark records dirty
 * or queue objects not yet placed. The work waits until totals calls refresh, which writes the
 * marked entities to scratch XML and weighs the result. Sums are kept by enter and leave, which
 * have to stay paired, and a holding shared by several entities counts once. The admit and limit
 * methods compare such totals in firstPassed.
 */
#include "document/home/DesignWeight.h"

#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/EntityChanges.h"
#include "foundation/HomeEntityBase.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace {

using Element = rapidxml::xml_node<>;

bool isWritten(const HomeEntityBase* entity)
{
    return entity->isAlive() && !entity->isPreview();
}

// Whether a part that no entity wrote may still be one a save writes.
bool mayBeWritten(EntityBase* part)
{
    if (auto* entity = dynamic_cast<HomeEntityBase*>(part))
        return isWritten(entity);
    // A part that is no HomeEntityBase has no alive or preview state to ask here, so it counts as
    // possibly written unless it is still at its model default.
    return !part->isModelDefault();
}

// The bytes of the embedded file of that name that a save writes: files in use only.
QByteArray embeddedInUse(const QString& name)
{
    const EmbedFile* file = EmbedFileManager::instance().findFile(name);
    return file && file->isReferenced() ? file->data : QByteArray();
}

// The bytes and the number of the embedded files in use.
std::pair<qint64, std::size_t> filesInUse()
{
    qint64 bytes = 0;
    std::size_t files = 0;
    for (const EmbedFile* file : EmbedFileManager::instance().files()) {
        if (file->isReferenced()) {
            bytes += file->data.size();
            ++files;
        }
    }
    return {bytes, files};
}

// The addresses serve for comparison alone: refresh holds them against the list of the last
// outline count, and a difference makes it count the outline again even if no signal came.
std::vector<const void*> embeddedSymbols()
{
    std::vector<const void*> symbols;
    if (const ISymbolManager* library = ISymbolManager::service())
        symbols.assign(library->symbols().begin(), library->symbols().end());
    return symbols;
}

// Marks its owner busy for as long as it lives.
class Busy {
public:
    explicit Busy(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    // Puts back the earlier value rather than false. countOutline takes a Busy of its own while
    // refresh holds one, and the flag has to stay set until the outer one ends.
    ~Busy() { m_flag = m_was; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// The sets are keyed by address, which a new object may take over once the old one has ended. The
// weak reference tells them apart: that of an ended object no longer gives the address, so the
// newcomer is not taken for it.
bool known(const QHash<const EntityBase*, WeakRef<EntityBase>>& set, const EntityBase* object)
{
    const auto it = set.constFind(object);
    return it != set.constEnd() && it->get() == object;
}

} // namespace

DesignWeight::DesignWeight(HomeDocument& document) : m_document(document) {}

DesignWeight::~DesignWeight()
{
    // The callback holds a bare pointer to this object, so it has to be withdrawn before the
    // object goes. One that never listened leaves the registration alone, which may be another's.
    if (m_listening)
        entityChanges::listen(nullptr, nullptr);
}

void DesignWeight::listen()
{
    entityChanges::listen(&DesignWeight::onChanged, this);
    m_listening = true;
}

void DesignWeight::onChanged(void* self, EntityBase* changed, entityChanges::Change change)
{
    static_cast<DesignWeight*>(self)->changed(changed, change);
}

// Sorts a change by what the object is known as: an entity with a record, a part of one, a piece
// of the outline, or else unknown. Nothing is weighed here, so a burst of signals costs some
// lookups and the weighing happens once, in the next refresh.
void DesignWeight::changed(EntityBase* object, entityChanges::Change change)
{
    // Writing entities to scratch XML may itself raise signals, and those are no changes of the
    // design. Signals during a load are dropped too, until endLoad or clear.
    if (m_writing || m_loading)
        return;
    if (const auto it = m_records.find(object); it != m_records.end()) {
        markDirty(it->second.entity, it->second, change == entityChanges::Change::Written);
        return;
    }
    if (const auto owner = m_owners.find(object); owner != m_owners.end()) {
        if (const auto it = m_records.find(owner->second); it != m_records.end()) {
            markDirty(owner->second, it->second);
            // Remembered beside the dirty owner, so that refresh can see whether the owner still
            // writes this part. If it doesn't, the part may have moved to another entity.
            ChangedPart& changed = m_changedParts[object];
            if (!changed.part)
                changed.part = object;
            changed.owner = owner->second;
            return;
        }
    }
    if (known(m_outline, object)) {
        m_outlineDirty = true;
        return;
    }
    // Strangers were not found in any entity or in the outline when everything was last weighed.
    // Queuing them again would cost another full weighing for each change of theirs.
    if (known(m_strangers, object) || m_unknownSet.contains(object))
        return;
    m_unknownSet.insert(object);
    m_unknown.emplace_back(object);
}

void DesignWeight::markDirty(const HomeEntityBase* entity, Record& record, bool rewrite)
{
    // Once set, rewrite stays until the next weighing: a deletion that follows an edit must not
    // hide that the entity's text changed. It is merged before the early return, as an entity
    // already dirty may need it raised.
    record.rewrite = record.rewrite || rewrite;
    if (record.dirty)
        return;
    record.dirty = true;
    m_dirty.push_back(entity);
}

void DesignWeight::add(HomeEntityBase* entity)
{
    // A second add of the same entity leaves its record as it is; replacing it would lose a weight
    // that is still in the sums.
    const auto [it, added] = m_records.try_emplace(entity);
    if (!added)
        return;
    it->second.entity = entity;
    markDirty(entity, it->second);
}

// Takes over the weight the reader found for this part of the file, which spares writing the
// entity again. The entity's parts are not learned here, so a later change of one may arrive as
// unknown and make refresh weigh everything.
void DesignWeight::addWeighed(HomeEntityBase* entity, const DesignFile& file, std::size_t part)
{
    const DesignFile::PartWeight* weighed = file.partWeight(part);
    if (!weighed) {
        add(entity);
        return;
    }
    Record& record = m_records[entity];
    // The old weight has to leave before it is overwritten below, or its share would stay in the
    // sums for good.
    if (record.written)
        leave(record.weight);
    record.entity = entity;
    record.dirty = false;
    record.rewrite = false;
    record.written = isWritten(entity);
    record.elementKnown = record.written;
    if (!record.written)
        return;
    static_cast<DesignFile::PartWeight&>(record.weight) = *weighed;
    enter(record.weight);
}

void DesignWeight::remove(HomeEntityBase* entity)
{
    const auto it = m_records.find(entity);
    if (it == m_records.end())
        return;
    // m_dirty may still name the entity after this. That does no harm, because refresh looks up
    // the record before it touches the entity.
    if (it->second.written)
        leave(it->second.weight);
    m_records.erase(it);
    m_previews.erase(std::remove(m_previews.begin(), m_previews.end(), entity), m_previews.end());
}

void DesignWeight::clear()
{
    m_records.clear();
    m_dirty.clear();
    m_previews.clear();
    m_owners.clear();
    m_changedParts.clear();
    m_unknown.clear();
    m_unknownSet.clear();
    m_outline.clear();
    m_strangers.clear();
    m_outlineDirty = true;
    m_loading = false;
    m_symbols.clear();
    m_entities = {};
    m_outlineTotals = {};
    m_outlineUnits = 0;
    // Goes together with m_shared: keys left here would be released by the next countOutline
    // against counts that no longer include them.
    m_outlineShared.clear();
    m_embeddedFiles = 0;
    m_shared.clear();
    m_fonts = 0;
    m_admitted = {};
}

void DesignWeight::beginLoad()
{
    m_loading = true;
}

void DesignWeight::endLoad() noexcept
{
    // What happened to the entities as they were read changed nothing of what their file
    // held.
    if (!m_loading)
        return;
    m_loading = false;
    // The flags and the list are cleared as one. A flag left set without its list entry would make
    // markDirty return early, and later changes of that entity would not be weighed.
    for (auto& [object, record] : m_records)
        record.dirty = record.rewrite = false;
    m_dirty.clear();
}

void DesignWeight::settle()
{
    endLoad();
    // What is there now becomes the state that changes are measured against, even if it is past a
    // limit already; admitChange then refuses what goes further past it.
    m_admitted = totals();
}

void DesignWeight::enter(const EntityWeight& weight)
{
    ++m_entities.count;
    m_entities.totals.kindUnits += weight.kindUnits;
    m_entities.totals.heldUnits += weight.held.own;
    m_entities.totals.elements += weight.elements;
    m_entities.totals.attributes += weight.attributes;
    m_entities.totals.mainBytes += weight.bytes;
    useShared(weight.held.shared);
}

// The first user of a key pays for it and later ones only raise the count. If two entities share a
// key of 500 units, the first adds 500 and the second nothing; the 500 go when the second of them
// leaves.
void DesignWeight::useShared(const std::vector<EntityHoldings::Shared>& used)
{
    for (const EntityHoldings::Shared& shared : used) {
        SharedUse& use = m_shared[shared.key];
        if (use.count++ == 0) {
            use.units = shared.units;
            m_entities.totals.heldUnits += shared.units;
            m_fonts += EntityHoldings::isFont(shared.key);
        }
    }
}

// Must be given the same weight that enter was given, so callers call it before they change or
// reset the record's weight.
void DesignWeight::leave(const EntityWeight& weight)
{
    --m_entities.count;
    m_entities.totals.kindUnits -= weight.kindUnits;
    m_entities.totals.heldUnits -= weight.held.own;
    m_entities.totals.elements -= weight.elements;
    m_entities.totals.attributes -= weight.attributes;
    m_entities.totals.mainBytes -= weight.bytes;
    releaseShared(weight.held.shared);
}

void DesignWeight::releaseShared(const std::vector<EntityHoldings::Shared>& used)
{
    for (const EntityHoldings::Shared& shared : used) {
        const auto use = m_shared.find(shared.key);
        if (use == m_shared.end())
            continue;
        if (--use->count == 0) {
            // Takes off the units stored at the first use, not those of the weight that leaves, so
            // exactly what was added comes off even if the two differ.
            m_entities.totals.heldUnits -= use->units;
            m_fonts -= EntityHoldings::isFont(shared.key);
            m_shared.erase(use);
        }
    }
}

EntityHoldings DesignWeight::holdings(const EntityHoldings::EmbeddedFiles& extra) const
{
    // The drawings of the design's symbols are weighed as the library holds them now.
    const EntityHoldings::SymbolDrawings drawings = EntityHoldings::libraryDrawings();
    if (!extra)
        return EntityHoldings(&embeddedInUse, drawings);
    return EntityHoldings(
        [extra](const QString& name) {
            // The extra files are asked first; an empty answer counts as not found and falls back
            // to the files embedded in the design.
            QByteArray bytes = extra(name);
            return bytes.isEmpty() ? embeddedInUse(name) : bytes;
        },
        drawings);
}

const SavedForms& DesignWeight::forms()
{
    if (!m_forms)
        m_forms = SavedForms::ofProgram();
    return *m_forms;
}

DesignWeight::EntityWeight DesignWeight::weighElement(const Element& element, EntityHoldings& holdings)
{
    EntityWeight weight;
    static_cast<DesignFile::PartWeight&>(weight) = DesignFile::weighPart(element, holdings, forms());
    return weight;
}

// Replaces the record's weight: the old one leaves the sums, the entity is written to scratch XML
// and weighed, and the new one enters. The parts it wrote are noted in m_owners, so their later
// changes lead back to it, and in seen when the caller wants to know them.
void DesignWeight::reweigh(const HomeEntityBase* entity, Record& record, EntityHoldings& holdings,
                           std::unordered_set<const EntityBase*>* seen)
{
    record.dirty = false;
    record.rewrite = false;
    if (record.written)
        leave(record.weight);
    record.weight = {};
    record.written = isWritten(entity);
    record.elementKnown = record.written;
    if (!record.written) {
        // Kept in a list of its own because the end of the preview state may come without a
        // signal; refresh looks through the list each time.
        if (entity->isPreview() && std::find(m_previews.begin(), m_previews.end(), entity) == m_previews.end())
            m_previews.push_back(entity);
        return;
    }
    // Written as a save writes it: the parts it writes are the ones whose changes change it.
    rapidxml::xml_document<> scratch;
    // Has to stand before saveXml, as its list is read afterwards for what that call wrote.
    WrittenEntities written;
    const Element* element = record.entity->saveXml(scratch);
    record.weight = weighElement(*element, holdings);
    for (EntityBase* part : written.list()) {
        if (part == record.entity)
            continue;
        m_owners[part] = entity;
        if (seen)
            seen->insert(part);
    }
    enter(record.weight);
}

// For an entity deleted or restored with its text unchanged: the stored weight leaves or enters
// the sums without being worked out again. If it was deleted and restored between two refreshes,
// the states agree and nothing happens. The caller has made sure it is no preview.
void DesignWeight::rejoin(const HomeEntityBase* entity, Record& record)
{
    record.dirty = false;
    const bool written = entity->isAlive();
    if (written == record.written)
        return;
    record.written = written;
    if (written)
        enter(record.weight);
    else
        leave(record.weight);
}

// Brings the sums up to date in an order that matters: unknown objects are sorted first, as that
// may mark more entities dirty, then placed previews, then the dirty entities are weighed. If
// something is still unexplained, learnAll weighs everything. The outline and the embedded files
// come last.
void DesignWeight::refresh()
{
    if (m_writing)
        return;
    const Busy busy(m_writing);
    bool learn = false;

    // Objects that changed unknown: entities added since, parts of known entities, the outline
    // (a new layer or symbol), or parts of entities never written (an opened design's) or not
    // written then (a placed opening, a model's material once edited), which only weighing
    // every entity finds.
    std::vector<WeakRef<EntityBase>> unknown;
    unknown.swap(m_unknown);
    m_unknownSet.clear();
    // The outline's set is renewed before the loop, so that a new layer or symbol is recognised
    // there and doesn't set off a full weighing.
    if (!unknown.empty())
        countOutline();
    std::vector<WeakRef<EntityBase>> unresolved;
    for (WeakRef<EntityBase>& ref : unknown) {
        EntityBase* object = ref.get();
        if (!object || known(m_outline, object) || known(m_strangers, object))
            continue;
        if (const auto it = m_records.find(object); it != m_records.end()) {
            markDirty(it->second.entity, it->second);
        } else if (const auto owner = m_owners.find(object);
                   owner != m_owners.end() && m_records.count(owner->second)) {
            markDirty(owner->second, m_records[owner->second]);
            m_changedParts[object] = {ref, owner->second};
        } else if (auto* part = dynamic_cast<HomeEntityBase*>(object); part && part->isPreview()) {
            // Placing it clears the flag without a signal: it is looked at again next time.
            m_unknownSet.insert(object);
            m_unknown.push_back(std::move(ref));
        } else {
            learn = true;
            unresolved.push_back(std::move(ref));
        }
    }

    for (auto it = m_previews.begin(); it != m_previews.end();) {
        const HomeEntityBase* entity = *it;
        const auto record = m_records.find(entity);
        if (record == m_records.end() || !entity->isPreview()) {
            if (record != m_records.end() && isWritten(entity))
                markDirty(entity, record->second);
            it = m_previews.erase(it);
        } else {
            ++it;
        }
    }

    if (!m_dirty.empty()) {
        std::unordered_set<const EntityBase*> seen;
        // Without changed parts there is nothing to compare with, so the parts are not collected.
        std::unordered_set<const EntityBase*>* seenParts = m_changedParts.empty() ? nullptr : &seen;
        EntityHoldings weighing = holdings();
        std::vector<const HomeEntityBase*> dirty;
        dirty.swap(m_dirty);
        for (const HomeEntityBase* entity : dirty) {
            const auto it = m_records.find(entity);
            // The list may name an entity that was removed, or name it twice if it was removed and
            // added again. The missing record or the cleared flag skips such an entry.
            if (it == m_records.end() || !it->second.dirty)
                continue;
            Record& record = it->second;
            // Deleted or brought back, and nothing else: what it writes is what it wrote.
            if (!record.rewrite && record.elementKnown && !entity->isPreview())
                rejoin(entity, record);
            else
                reweigh(entity, record, weighing, seenParts);
        }
        // A part its entity no longer writes has moved to another one, or its address now
        // holds a new object.
        for (const auto& [object, changed] : m_changedParts) {
            EntityBase* part = changed.part.get();
            if (part && !seen.count(part) && mayBeWritten(part))
                learn = true;
        }
    }
    m_changedParts.clear();

    if (learn) {
        learnAll();
        for (WeakRef<EntityBase>& ref : unresolved) {
            EntityBase* object = ref.get();
            // What even the full weighing did not find is kept as a stranger, so its next change
            // is ignored instead of starting the same search again.
            if (object && !m_records.count(object) && !m_owners.count(object) && !known(m_outline, object))
                m_strangers.insert(object, std::move(ref));
        }
    }
    if (m_outlineDirty || embeddedSymbols() != m_symbols)
        countOutline();
    std::tie(m_outlineTotals.embeddedBytes, m_embeddedFiles) = filesInUse();
}

void DesignWeight::learnAll()
{
    // Emptied first, so that owners of parts no longer written go too; the loop enters the present
    // ones again. The dirty list can go as well, since reweigh clears the flags of each record.
    m_owners.clear();
    m_dirty.clear();
    EntityHoldings weighing = holdings();
    for (auto& [object, record] : m_records)
        reweigh(record.entity, record, weighing, nullptr);
    countOutline();
}

void DesignWeight::countOutline()
{
    const Busy busy(m_writing);
    rapidxml::xml_document<> scratch;
    WrittenEntities written;
    Element* root = m_document.writeMainXml(scratch, false);
    // As a save writes it, weighed as the reader weighs the file it writes.
    const SavedSize saved = forms().outline(*root, false);
    Totals outline;
    outline.outlineElements = saved.elements;
    outline.outlineAttributes = saved.attributes;
    outline.mainBytes = saved.bytes;
    m_outlineTotals = outline;
    // The drawings of the embedded symbols stay counted while the outline still holds them.
    EntityHoldings::Weight held = EntityHoldings::outlineWeight(root);
    m_outlineUnits = held.own;
    // The new holdings are taken before the old ones are released. A key in both goes from one use
    // to two and back to one; the other way round it would fall to zero and be erased in between.
    useShared(held.shared);
    releaseShared(m_outlineShared);
    m_outlineShared = std::move(held.shared);
    // The entities' section grows by its start and end tags, instead of an empty element, once
    // it holds an entity.
    m_sectionGrowth = forms().outline(*root, true).bytes - saved.bytes;
    m_outline.clear();
    for (EntityBase* object : written.list())
        m_outline.insert(object, WeakRef<EntityBase>(object));
    m_symbols = embeddedSymbols();
    m_outlineDirty = false;
}

DesignWeight::Totals DesignWeight::totals()
{
    refresh();
    Totals totals = m_entities.totals;
    // Depends on the number of different fonts in use, so it is worked out here from the count and
    // is not part of the sums that enter and leave keep.
    totals.heldUnits += EntityHoldings::fontUnits(m_fonts);
    totals.outlineElements = m_outlineTotals.outlineElements;
    totals.outlineAttributes = m_outlineTotals.outlineAttributes;
    // The outline's elements count twice over, within the whole and by themselves, as each has its
    // own limit: 900 in entities and 40 in the outline give 940 elements and 40 outline elements.
    totals.elements += totals.outlineElements;
    totals.attributes += totals.outlineAttributes;
    totals.mainBytes += m_outlineTotals.mainBytes + (m_entities.count > 0 ? m_sectionGrowth : 0);
    totals.embeddedBytes = m_outlineTotals.embeddedBytes;
    totals.outlineUnits = m_outlineUnits + EntityHoldings::embeddedFileUnits(m_embeddedFiles);
    return totals;
}

// The order of the checks decides which limit is told when several are passed. With a limit of
// 1000, going from 1100 to 1050 passes, as it goes down, while 1100 to 1101 is refused. A before
// of all zeros leaves the bare limit.
DesignLimit DesignWeight::firstPassed(const Totals& now, const Totals& before, bool byChange)
{
    // Past a limit, and further than before.
    const auto past = [](auto value, auto limit, auto previous) { return value > limit && value > previous; };
    const std::size_t units = DesignFile::kMaxDesignUnits;
    const XmlLimits text = DesignFile::textLimits();
    const XmlLimits outline = DesignFile::outlineLimits();
    if (past(now.kindUnits, units, before.kindUnits))
        return DesignLimit::Entities;
    // Past the bound with what the entities hold, as the reader tells it; a change that adds
    // entities is told as too many of them.
    if (past(now.kindUnits + now.heldUnits, units, before.kindUnits + before.heldUnits))
        return byChange && now.kindUnits > before.kindUnits ? DesignLimit::Entities : DesignLimit::Holdings;
    // Past it only with what the design holds beside its entities: told by what the change
    // added, or as the reader tells it, the design holding too much.
    const auto all = [](const Totals& t) { return t.kindUnits + t.heldUnits + t.outlineUnits; };
    if (past(all(now), units, all(before))) {
        // With a bound of 1000, kinds of 600, holdings of 300 and an outline of 50 make 950. A
        // change adding 100 to the holdings gives 1050, of which 1000 lie in the entities, so the
        // earlier checks let it by and Holdings is told here. Had the outline alone grown by 100,
        // it would be Document.
        if (byChange && now.kindUnits > before.kindUnits)
            return DesignLimit::Entities;
        return byChange && now.heldUnits > before.heldUnits ? DesignLimit::Holdings : DesignLimit::Document;
    }
    if (past(now.mainBytes, DesignFile::kMaxMainXmlBytes, before.mainBytes)
        || past(now.elements, text.maxElements, before.elements)
        || past(now.attributes, text.maxAttributes, before.attributes)
        || past(now.outlineElements, outline.maxElements, before.outlineElements)
        || past(now.outlineAttributes, outline.maxAttributes, before.outlineAttributes))
        return DesignLimit::Document;
    if (past(now.embeddedBytes, EmbedFileManager::kMaxTotalBytes, before.embeddedBytes))
        return DesignLimit::Embedded;
    return DesignLimit::None;
}

DesignLimit DesignWeight::limitPassed()
{
    return firstPassed(totals(), Totals(), false);
}

bool DesignWeight::admitChange()
{
    const Totals now = totals();
    const DesignLimit limit = firstPassed(now, m_admitted, true);
    if (limit == DesignLimit::None) {
        // Moves on admission alone. If 990 was admitted under a limit of 1000 and 1010 is refused,
        // the mark stays at 990; were it moved to 1010, asking again would find no growth and
        // admit it.
        m_admitted = now;
        return true;
    }
    refused.emit(limit);
    return false;
}

// Works out the totals as if the entity were added, or put in the place of replacing, without
// touching the records. If replacing is null, or is not in the sums now, nothing is taken off.
DesignLimit DesignWeight::limitPassedWith(const EntityWeight& entity, HomeEntityBase* replacing, qint64 embeddedBytes)
{
    const Totals now = totals();
    Totals with = now;
    const auto record = replacing ? m_records.find(replacing) : m_records.end();
    const EntityWeight* old = record != m_records.end() && record->second.written ? &record->second.weight : nullptr;
    const bool sectionGrows = !old && m_entities.count == 0;
    std::size_t fonts = m_fonts;
    const auto sharedBy = [](const EntityWeight* weight, const QString& key) {
        return weight && std::any_of(weight->held.shared.begin(), weight->held.shared.end(),
                                     [&key](const EntityHoldings::Shared& shared) { return shared.key == key; });
    };
    if (old) {
        with.kindUnits -= old->kindUnits;
        with.heldUnits -= old->held.own;
        with.elements -= old->elements;
        with.attributes -= old->attributes;
        with.mainBytes -= old->bytes;
        for (const EntityHoldings::Shared& shared : old->held.shared) {
            const auto use = m_shared.constFind(shared.key);
            // The shared units go only if the replaced entity is the sole user; with other users
            // they stay in the design.
            if (use != m_shared.constEnd() && use->count == 1) {
                with.heldUnits -= use->units;
                fonts -= EntityHoldings::isFont(shared.key);
            }
        }
    }
    with.kindUnits += entity.kindUnits;
    with.heldUnits += entity.held.own;
    with.elements += entity.elements;
    with.attributes += entity.attributes;
    with.mainBytes += entity.bytes + (sectionGrows ? m_sectionGrowth : 0);
    for (const EntityHoldings::Shared& shared : entity.held.shared) {
        const auto use = m_shared.constFind(shared.key);
        // A key used by the replaced entity alone was taken off above, so it counts as new here.
        // With 40 units and one use, 40 go and 40 come back; with two uses neither happens. Both
        // ways the total stays the same.
        const bool counted = use != m_shared.constEnd() && !(use->count == 1 && sharedBy(old, shared.key));
        if (!counted) {
            with.heldUnits += shared.units;
            fonts += EntityHoldings::isFont(shared.key);
        }
    }
    // The totals already hold the units for m_fonts, which are exchanged here for those of the new
    // number of fonts.
    with.heldUnits += EntityHoldings::fontUnits(fonts);
    with.heldUnits -= EntityHoldings::fontUnits(m_fonts);
    with.embeddedBytes += embeddedBytes;
    return firstPassed(with, now, true);
}

// Adds each source's own weight once more, and again if it is listed twice. Shared holdings are
// left out because the written sources already have them counted, and the section's tags are too,
// as it holds an entity already. m_admitted stays where it was.
bool DesignWeight::admitCopies(const std::vector<HomeEntityBase*>& sources)
{
    const Totals now = totals();
    Totals with = now;
    for (const HomeEntityBase* source : sources) {
        const auto record = m_records.find(source);
        if (record == m_records.end() || !record->second.written)
            continue;
        const EntityWeight& weight = record->second.weight;
        with.kindUnits += weight.kindUnits;
        with.heldUnits += weight.held.own;
        with.elements += weight.elements;
        with.attributes += weight.attributes;
        with.mainBytes += weight.bytes;
    }
    const DesignLimit limit = firstPassed(with, now, true);
    if (limit == DesignLimit::None)
        return true;
    refused.emit(limit);
    return false;
}

DesignWeight::EntityWeight DesignWeight::weigh(const Element& element, const EntityHoldings::EmbeddedFiles& extra)
{
    EntityHoldings weighing = holdings(extra);
    return weighElement(element, weighing);
}

// Tries the value on the entity's saved XML, so the entity itself keeps its present value whatever
// the answer.
DesignLimit DesignWeight::limitPassedIfSet(HomeEntityBase* entity, const char* field, const QString& value)
{
    EntityWeight weight;
    {
        // Ends with this block, before limitPassedWith: refresh returns at once while m_writing is
        // set, and the comparison would then use totals that are out of date.
        const Busy busy(m_writing);
        rapidxml::xml_document<> scratch;
        Element* element = entity->saveXml(scratch);
        const QByteArray utf8 = value.toUtf8();
        // An attribute keeps a pointer and no copy, so the text is placed in the scratch
        // document's own memory and lives as long as the attribute. The name in field is not
        // copied and has to outlive the weighing.
        char* text = scratch.allocate_string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        rapidxml::xml_attribute<>* attribute = element->first_attribute(field);
        if (!attribute) {
            attribute = scratch.allocate_attribute(field);
            element->append_attribute(attribute);
        }
        attribute->value(text, static_cast<std::size_t>(utf8.size()));
        weight = weigh(*element);
    }
    return limitPassedWith(weight, entity);
}
