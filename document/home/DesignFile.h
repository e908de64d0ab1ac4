#pragma once

#include "document/home/EntityHoldings.h"
#include "document/home/SavedForms.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/XmlFile.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// A ".homx" file read into memory and checked to be a design this program can read, before
// any document takes it: opening refuses a damaged or oversized file while the open design is
// still whole. Neither copyable nor movable (the parsed text points into itself).
class DesignFile {
public:
    // The entry that describes the document.
    static constexpr const char* kMainEntry = "main.xml";
    // The section of "main.xml" whose elements are the design's entities.
    static constexpr const char* kEntitiesSection = "entities";
    // How large a design may be, in units of what a pillar costs opened and shown in 3D
    // (entityUnits, and EntityHoldings for what an entity holds): each of its top-level
    // entities and each door and window of its walls becomes a plan item and a 3D object. This
    // many units are 150,000 pillars (2.1 GiB at the peak shown in 3D), 7,500 walls each with a
    // window (1.8 GiB), 37,500 separate walls or 2,941 furnished rooms (four walls, a door, a
    // window, two objects, a floor: 51 units), well within 4 GB.
    static constexpr std::size_t kMaxDesignUnits = 150000;
    // The units one entity of the class takes by its kind; classes not weighed count as the
    // heaviest.
    static std::size_t entityUnits(std::string_view className);
    // The units of the kinds an entity's element makes: its own and its doors' and windows'.
    static std::size_t kindUnits(const rapidxml::xml_node<>& entity);
    // The most "main.xml" may hold, as its text unpacks and as a save writes it (SavedForms),
    // and the elements and attributes its whole text and its outline (all but the entities) may
    // make the parser build and a save write. The bytes are what the design of the most units
    // takes as a save writes it, 150,000 pillars each with the material every pillar has (about
    // 70 MB; a pillar writes the most bytes a unit of any entity kind), beside the largest
    // outline the outline's limits let a design hold (the drawings of its symbols, about 35 MB).
    // What entities hold beyond their kinds' own (materials, strings, points) may pass it
    // first: such a design is refused as holding too much, by the reader as by the editor.
    static constexpr qint64 kMaxMainXmlBytes = qint64(128) * 1024 * 1024;
    static XmlLimits textLimits() { return {}; }
    static XmlLimits outlineLimits();
    // Whether "main.xml" as a save writes it, the whole and its outline, is within these.
    static bool savedWithinLimits(const SavedSize& whole, const SavedSize& outline);

    // What one entity of the file weighed as the file was checked: the design being edited
    // starts from these (DesignWeight) instead of weighing every entity again.
    struct PartWeight {
        std::size_t kindUnits = 0;
        EntityHoldings::Weight held;
        // Of its element as a save writes it (SavedForms).
        std::size_t elements = 0;
        std::size_t attributes = 0;
        qint64 bytes = 0;
    };
    // What the entity's element weighs, as the reader weighs each entity of a file.
    static PartWeight weighPart(const rapidxml::xml_node<>& entity, EntityHoldings& holdings, const SavedForms& forms);

    // Why a file is no design this program opens.
    enum class Refusal {
        None,
        Unreadable,       // missing, no zip, damaged, no readable "main.xml", not well-formed
        TooManyEntities,  // entities of more than kMaxDesignUnits by their kinds alone
        HoldsTooMuch,     // more than kMaxDesignUnits with what the entities hold (EntityHoldings), or
                          // a joint of more walls than HomeWall::kMostWallsAtJoint
        PicturesTooLarge, // more than kMaxDesignUnits only with the pictures their materials name
        EmbeddedTooLarge, // embedded files beyond EmbedFileManager::kMaxTotalBytes
        TextTooLarge,     // "main.xml" beyond its size, or the elements or attributes it is read with,
                          // or past kMaxDesignUnits only with what the design holds beside its
                          // entities (EntityHoldings::outlineWeight, embedded files)
        OutOfMemory,      // memory ran out while the file was read (refused)
    };

    // What a file is weighed with beside itself, taken on the GUI thread: the shipped drawings
    // the objects' symbols may show, and what a save writes of each class.
    struct Context {
        std::shared_ptr<const ISymbolManager::ShippedDrawings> shipped;
        std::shared_ptr<const SavedForms> forms;
        // The program's: the registered library's drawings. GUI thread.
        static Context ofProgram();
    };
    // Reads the zip archive and parses its "main.xml", weighing the objects' symbols with the
    // shipped drawings given and those the file embeds, and the text as a save writes it; why a
    // file is no readable design goes to the log. Any thread.
    DesignFile(const QString& path, Context context);
    // The same with the program's context, on the GUI thread.
    explicit DesignFile(const QString& path);
    // The same for a ".homx" file just written from these entries (a save's own check of what
    // it writes): the archive's directory is read with every limit, its entries' data taken as
    // they were deflated rather than inflated again (ZipArchive::fromWritten). Name stands for
    // the file in the log.
    DesignFile(const QByteArray& zipBytes, std::vector<ZipEntry> entries, const QString& name, Context context);
    // A file that was not read, refused for why, holding nothing.
    static std::unique_ptr<DesignFile> refused(Refusal why);
    DesignFile(const DesignFile&) = delete;
    DesignFile& operator=(const DesignFile&) = delete;

    bool isReadable() const { return m_refusal == Refusal::None; }
    Refusal refusal() const { return m_refusal; }
    // The root element of "main.xml", with the entities section empty; null when the file
    // is not readable.
    rapidxml::xml_node<>* root() const { return isReadable() ? m_xml.root() : nullptr; }
    // The entities, each parsed when asked for (see XmlPartedDocument).
    XmlPartedDocument& entities() { return m_xml; }
    // The archive's other entries; "main.xml" has been taken out.
    ZipArchive& archive() { return m_archive; }
    // An embedded file the open takes from the archive (EmbedFileManager::fileOfEntry): its
    // name and its entry. The files are found once, as the file is read: what the check weighs
    // of them is what the load takes.
    struct EmbeddedFile {
        QString name;
        std::size_t entry;
    };
    // In archive order.
    const std::vector<EmbeddedFile>& embeddedFiles() const { return m_embedded; }
    // The bytes of the embedded file of that name, empty when the open takes none.
    QByteArray embeddedFile(const QString& name) const;
    // What entity i of entities() weighed (null past the entities of a readable file).
    const PartWeight* partWeight(std::size_t i) const { return i < m_weights.size() ? &m_weights[i] : nullptr; }
    // The units the check counted, of the entities' kinds and of what they hold (shared work
    // once), as far as it went.
    std::size_t countedKindUnits() const { return m_kindUnits; }
    std::size_t countedHeldUnits() const { return m_heldUnits; }
    // The units of what the design holds beside its entities: its layers, embedded symbol
    // entries and embedded files (their drawings are shared work, among the held units).
    std::size_t countedOutlineUnits() const { return m_outlineUnits; }
    // "main.xml" as a save writes it, as far as the check went.
    const SavedSize& countedSaved() const { return m_saved; }

private:
    // Finds the embedded files, the digests of their bytes worked out on the thread that reads
    // the file (a quarter of a gigabyte of them takes a while).
    void findEmbeddedFiles();
    DesignFile() = default;
    void check(const QString& name, const Context& context);

    ZipArchive m_archive;
    XmlPartedDocument m_xml;
    Refusal m_refusal = Refusal::Unreadable;
    std::vector<PartWeight> m_weights;
    std::vector<EmbeddedFile> m_embedded;
    QHash<QString, std::size_t> m_embeddedByName;
    std::size_t m_kindUnits = 0;
    std::size_t m_heldUnits = 0;
    std::size_t m_outlineUnits = 0;
    SavedSize m_saved;
};
