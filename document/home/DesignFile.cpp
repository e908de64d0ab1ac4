#include "document/home/DesignFile.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeRule.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnvCube.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "document/home/ElementFields.h"
#include "document/home/EntityHoldings.h"
#include "document/home/WallJointTally.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/HomeWall.h"
#include "foundation/Digest.h"
#include "foundation/Log.h"

#include <cstring>
#include <optional>

namespace {

// Every saved "main.xml" starts with the root's start tag; other texts are not designs
// this program can read.
const char* const kMainXmlStart = "<Home";
// Where the design keeps the drawings of its embedded symbols.
const char* const kEmbedSymbolsSection = "embedSymbols";
// Where a wall keeps its doors and windows, the other place entities are made.
const char* const kAttachments = "attachments";

ZipLimits designLimits()
{
    ZipLimits limits;
    limits.maxSizeByName.insert(QString::fromLatin1(DesignFile::kMainEntry), DesignFile::kMaxMainXmlBytes);
    limits.groupPrefix = QString::fromLatin1(EmbedFileManager::kEntryPrefix);
    limits.maxGroupSize = EmbedFileManager::kMaxTotalBytes;
    return limits;
}

// What one entity of a kind adds to the peak memory of the program that opens a design of
// thousands of them and shows it in 3D (Mesa's software renderer, one frame drawn), and to the
// time its GUI thread spends on it, over what a pillar adds: the larger of the two, memory
// with a quarter more, rounded up. What an entity holds beyond the measured example weighs
// on its own (EntityHoldings).
struct EntityWeight {
    const char* className;
    std::size_t units;
};
const EntityWeight kEntityWeights[] = {
    {HomePillar::staticClassName(), 1},       // 17 KiB, 0.12-0.2 ms
    {HomeWall::staticClassName(), 4},         // 45 KiB, 3.5 times a pillar's time, a separate wall of 4 m
    {HomeDoor::staticClassName(), 8},         // 106 KiB more for the wall that holds it
    {HomeWindow::staticClassName(), 16},      // 206 KiB more for the wall that holds it
    {HomeObject::staticClassName(), 4},       // 43 KiB, 3.1 times the time, a bed or a desk
    {HomeLampLight::staticClassName(), 3},    // 32 KiB, 3 times the time
    {HomePointLight::staticClassName(), 5},   // 50 KiB, 4.6 times the time; the 16 shadow maps go to the lights nearest the camera
    {HomeEnvCube::staticClassName(), 1},      // 8 KiB beyond the 16 cubes that hold their captured maps
    {HomeArea::staticClassName(), 3},         // 29 KiB, 2.4 times the time, a floor of four points
    {HomeCeiling::staticClassName(), 2},      // 15 KiB, 1.1 times the time
    {HomeDecorateLine::staticClassName(), 2}, // 24 KiB, 2.2 times the time with a profile of 8 points
    {HomePowerBox::staticClassName(), 2},     // 10 KiB, up to 1.6 times the time, on a wall
    {HomePowerPanel::staticClassName(), 2},   // 11 KiB, up to 1.1 times the time, on a wall
    {HomePowerLine::staticClassName(), 1},    // 12 KiB, 0.5 to 1.7 times the time with two points
    {HomeRule::staticClassName(), 1},         // 12 KiB, up to 0.9 times the time
    {HomeText::staticClassName(), 1},         // 3 KiB, a word
};
// The other kinds count as the heaviest, so that no kind takes a design past the memory the
// limit is chosen for.
constexpr std::size_t kUnweighedUnits = 16;

} // namespace

// A design of 16,000 entities writes about 24 MB of text. What "main.xml" may hold beside its
// entities (the layers, the environment and the drawings of the embedded symbols) has its tree
// built whole. A symbol's drawing of a few thousand lines and arcs is as many elements of four
// or five attributes: these hold dozens of detailed ones, in a tree of at most about 20 MB and
// attributes of about 56 MB.
XmlLimits DesignFile::outlineLimits()
{
    XmlLimits limits;
    limits.maxElements = 200000;
    limits.maxAttributes = 1000000;
    return limits;
}

bool DesignFile::savedWithinLimits(const SavedSize& whole, const SavedSize& outline)
{
    const XmlLimits text = textLimits();
    const XmlLimits outlineText = outlineLimits();
    return whole.bytes <= kMaxMainXmlBytes && whole.elements <= text.maxElements && whole.attributes <= text.maxAttributes
           && outline.elements <= outlineText.maxElements && outline.attributes <= outlineText.maxAttributes;
}

// Itself and the elements of its first "attachments" element. The names are not cut off by a
// NUL.
std::size_t DesignFile::kindUnits(const rapidxml::xml_node<>& part)
{
    std::size_t units = entityUnits({part.name(), part.name_size()});
    const rapidxml::xml_node<>* attachments = part.first_node(kAttachments, std::strlen(kAttachments));
    for (const rapidxml::xml_node<>* child = attachments ? attachments->first_node() : nullptr; child;
         child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            units += entityUnits({child->name(), child->name_size()});
    }
    return units;
}

DesignFile::PartWeight DesignFile::weighPart(const rapidxml::xml_node<>& entity, EntityHoldings& holdings,
                                             const SavedForms& forms)
{
    PartWeight weight;
    weight.kindUnits = kindUnits(entity);
    const SavedSize saved = forms.entity(entity, EntityHoldings::stringApart({entity.name(), entity.name_size()}));
    weight.held = holdings.weigh(entity, saved.stringUnits);
    weight.elements = saved.elements;
    weight.attributes = saved.attributes;
    weight.bytes = saved.bytes;
    return weight;
}

DesignFile::Context DesignFile::Context::ofProgram()
{
    return {ISymbolManager::shippedDrawingsOfLibrary(), SavedForms::ofProgram()};
}

std::size_t DesignFile::entityUnits(std::string_view className)
{
    for (const EntityWeight& weight : kEntityWeights) {
        if (className == weight.className)
            return weight.units;
    }
    return kUnweighedUnits;
}

DesignFile::DesignFile(const QString& path, Context context) : m_archive(path, designLimits())
{
    findEmbeddedFiles();
    check(path, context);
}

DesignFile::DesignFile(const QString& path) : DesignFile(path, Context::ofProgram()) {}

DesignFile::DesignFile(const QByteArray& zipBytes, std::vector<ZipEntry> entries, const QString& name,
                       Context context)
    : m_archive(ZipArchive::fromWritten(zipBytes, std::move(entries), designLimits()))
{
    findEmbeddedFiles();
    check(name, context);
}

std::unique_ptr<DesignFile> DesignFile::refused(Refusal why)
{
    std::unique_ptr<DesignFile> file(new DesignFile);
    file->m_refusal = why;
    return file;
}

void DesignFile::findEmbeddedFiles()
{
    const QString prefix = QString::fromLatin1(EmbedFileManager::kEntryPrefix);
    const std::vector<ZipEntry>& entries = m_archive.entries();
    std::vector<std::size_t> found;
    std::vector<const QByteArray*> bytes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name.startsWith(prefix)) {
            found.push_back(i);
            bytes.push_back(&entries[i].data);
        }
    }
    const std::vector<QByteArray> digests = md5Each(bytes);
    const LogSummary summary("design file");
    for (std::size_t k = 0; k < found.size(); ++k) {
        const QString name = EmbedFileManager::fileOfEntry(entries[found[k]], digests[k]);
        if (name.isEmpty())
            continue;
        m_embeddedByName.insert(name, m_embedded.size());
        m_embedded.push_back({name, found[k]});
    }
}

QByteArray DesignFile::embeddedFile(const QString& name) const
{
    const auto it = m_embeddedByName.constFind(name);
    return it == m_embeddedByName.constEnd() ? QByteArray() : m_archive.entries()[m_embedded[*it].entry].data;
}

void DesignFile::check(const QString& path, const Context& context)
{
    // Numbers out of range and the like are met again as the design is made.
    const LogSummary summary("design file check");
    const QByteArray localPath = path.toLocal8Bit();
    if (!m_archive.errorString().isEmpty()) {
        writeLog("design file: %s not read: %s", localPath.constData(), m_archive.errorString().toLocal8Bit().constData());
        if (m_archive.ranOutOfMemory())
            m_refusal = Refusal::OutOfMemory;
        else if (m_archive.groupTooLarge())
            m_refusal = Refusal::EmbeddedTooLarge;
        else if (m_archive.namedEntryTooLarge())
            m_refusal = Refusal::TextTooLarge;
        return;
    }
    // Taken, not shared: the text is parsed in place, and a design's text is large.
    QByteArray mainXml = m_archive.takeEntryData(QString::fromLatin1(kMainEntry));
    if (!mainXml.startsWith(kMainXmlStart)) {
        writeLog("design file: %s not read: no readable \"%s\"", localPath.constData(), kMainEntry);
        return;
    }
    // Counted while each entity's text is checked, before any is made: the count stops the
    // check as soon as it passes the bound. The kinds are told apart from what they hold for
    // the refusal's message.
    std::size_t& kindUnits = m_kindUnits;
    std::size_t& heldUnits = m_heldUnits;
    // The outline, with the drawings of the embedded symbols, is parsed before the entities.
    EntityHoldings holdings([this](const QString& name) { return embeddedFile(name); },
                            EntityHoldings::storedDrawings(
                                [this] {
                                    const rapidxml::xml_node<>* root = m_xml.root();
                                    return root ? root->first_node(kEmbedSymbolsSection) : nullptr;
                                },
                                context.shipped));
    // What the design holds beside its entities, though nothing may show it, weighs from the
    // start: the outline is parsed before the first entity is checked.
    std::size_t& outlineUnits = m_outlineUnits;
    // The text as a save writes it: the limits of the text are kept by what a save of the
    // design writes, whatever wrote the file.
    const SavedForms& forms = *context.forms;
    SavedSize savedOutline;
    const auto savedWithin = [&] { return savedWithinLimits(m_saved, savedOutline); };
    bool outlineCounted = false;
    const auto countOutline = [&] {
        if (outlineCounted || !m_xml.root())
            return;
        outlineCounted = true;
        EntityHoldings::Weight outline = EntityHoldings::outlineWeight(m_xml.root());
        outlineUnits = outline.own + EntityHoldings::embeddedFileUnits(m_embedded.size());
        outline.own = 0;
        heldUnits += holdings.unitsOf(outline);
        savedOutline = forms.outline(*m_xml.root(), m_xml.partCount() > 0);
        m_saved += savedOutline;
    };
    // The joints are known once every wall is read.
    WallJointTally joints;
    const auto countUnits = [&](const rapidxml::xml_node<>& part) {
        countOutline();
        if (elementFields::named(part, HomeWall::staticClassName()))
            joints.add(part);
        PartWeight weight = weighPart(part, holdings, forms);
        kindUnits += weight.kindUnits;
        heldUnits += holdings.unitsOf(weight.held);
        m_saved += {weight.bytes, weight.elements, weight.attributes};
        m_weights.push_back(std::move(weight));
        return kindUnits + heldUnits + outlineUnits <= kMaxDesignUnits && savedWithin();
    };
    // The entities are read one at a time: a tree of the whole design would take several times
    // its text in fresh memory, which is most of what a first load costs.
    bool parsed = m_xml.parse(std::move(mainXml), kEntitiesSection, kMainEntry, textLimits(), outlineLimits(), countUnits)
                  && m_xml.root();
    if (parsed) {
        countOutline();
        parsed = kindUnits + heldUnits + outlineUnits <= kMaxDesignUnits && savedWithin();
    }
    if (!parsed) {
        const std::size_t units = kindUnits + heldUnits + outlineUnits;
        if (units > kMaxDesignUnits) {
            writeLog("design file: %s not read: more than %zu units (%zu of the entities' kinds, %zu of what they "
                     "hold, %zu of the layers, embedded symbols and files beside them, when the check stopped)",
                     localPath.constData(), kMaxDesignUnits, kindUnits, heldUnits, outlineUnits);
            // What takes the design past the limit on its own, the entities first.
            m_refusal = kindUnits > kMaxDesignUnits ? Refusal::TooManyEntities
                        : units - holdings.pictureUnitsCounted() <= kMaxDesignUnits ? Refusal::PicturesTooLarge
                        : kindUnits + heldUnits <= kMaxDesignUnits                 ? Refusal::TextTooLarge
                                                                                   : Refusal::HoldsTooMuch;
        } else if (!savedWithin()) {
            writeLog("design file: %s not read: \"%s\" as a save writes it passes its limits (%lld bytes, %zu "
                     "elements and %zu attributes, %zu and %zu of them beside the entities, when the check stopped)",
                     localPath.constData(), kMainEntry, static_cast<long long>(m_saved.bytes), m_saved.elements,
                     m_saved.attributes, savedOutline.elements, savedOutline.attributes);
            m_refusal = Refusal::TextTooLarge;
        } else if (m_xml.holdsTooMuch()) {
            writeLog("design file: %s not read: \"%s\" holds more elements or attributes than are read",
                     localPath.constData(), kMainEntry);
            m_refusal = Refusal::TextTooLarge;
        } else {
            writeLog("design file: %s not read: \"%s\" is not well-formed", localPath.constData(), kMainEntry);
        }
        m_weights.clear();
        return;
    }
    if (const std::size_t most = joints.mostWallsAtJoint(); most > HomeWall::kMostWallsAtJoint) {
        writeLog("design file: %s not read: %zu walls meet at one joint, more than %zu", localPath.constData(), most,
                 HomeWall::kMostWallsAtJoint);
        m_refusal = Refusal::HoldsTooMuch;
        m_weights.clear();
        return;
    }
    m_refusal = Refusal::None;
}
