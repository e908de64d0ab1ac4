#include "document/home/EntityHoldings.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/home/DesignFile.h"
#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierCurvePoint2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/XmlFile.h"

#include <cstdint>
#include <cstring>

namespace {

using Element = rapidxml::xml_node<>;

// Where each owner's loader finds its items: the first element of each name in turn below
// the entity's, then every child of the item's name.
const char* const kPointList[] = {"points", nullptr};
const char* const kProfileList[] = {"shape", BezierCurveLine2d::staticClassName(), "points", nullptr};
const char* const kOwnChildren[] = {nullptr};
const char* const kMaterialList[] = {"materials", nullptr};

// What each item adds to the peak memory and to the time of the GUI thread of opening the
// design and showing it in 3D, measured over entities of 20,000 to 100,000 items against
// pillars in the same run: the larger share of a pillar's, memory with a quarter more. A
// floor's point takes 1.25 KiB, a power line's 8.6 KiB and 0.6 of a pillar's time, a profile's
// 1.25 KiB, a wall's joint 0.4 KiB and a fifteenth of a pillar's time, a material of a
// furniture object's or an opening's own list 0.6 KiB and a twentieth of a pillar's time. A
// floor is cut into triangles ear by ear, each ear tested against the others: 20,000 points
// take as long as 18,000 pillars, 60,000 points nine times that.
const EntityHoldings::Items kItems[] = {
    {HomeArea::staticClassName(), kPointList, HomeAreaPoint::staticClassName(), 1, 10, 16000},
    {HomePowerLine::staticClassName(), kPointList, HomeLinePoint::staticClassName(), 2, 3, 0},
    {HomeDecorateLine::staticClassName(), kProfileList, BezierCurvePoint2d::staticClassName(), 1, 8, 0},
    {HomeWall::staticClassName(), kOwnChildren, WallLink::staticClassName(), 1, 12, 0},
    {HomeObject::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomeDoor::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomeWindow::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
};
// Where a wall keeps its doors and windows.
const char* const kAttachments = "attachments";

bool named(const Element& element, const char* name)
{
    return element.name_size() == std::strlen(name) && std::memcmp(element.name(), name, element.name_size()) == 0;
}

const Element* firstChildNamed(const Element& parent, const char* name)
{
    for (const Element* child = parent.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element && named(*child, name))
            return child;
    }
    return nullptr;
}

std::size_t countChildrenNamed(const Element& parent, const char* name)
{
    std::size_t count = 0;
    for (const Element* child = parent.first_node(); child; child = child->next_sibling())
        count += child->type() == rapidxml::node_element && named(*child, name);
    return count;
}

// The units of the lists the element's kind keeps.
std::size_t listUnits(const Element& element)
{
    const std::string_view owner(element.name(), element.name_size());
    std::size_t units = 0;
    for (const EntityHoldings::Items& items : kItems) {
        if (owner != items.owner)
            continue;
        const Element* list = &element;
        for (const char* const* step = items.path; list && *step; ++step)
            list = firstChildNamed(*list, *step);
        if (list)
            units += items.unitsOf(countChildrenNamed(*list, items.item));
    }
    return units;
}

std::string_view valueOf(const Element& element, const char* attribute)
{
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute()) {
        if (a->name_size() == std::strlen(attribute) && std::memcmp(a->name(), attribute, a->name_size()) == 0)
            return {a->value(), a->value_size()};
    }
    return {};
}

// The units of the strings of the element and its descendants: each element's attribute
// values together, its own and then those of what it holds (the doors and windows of a wall,
// the points of an area), so that the short values of many elements never add up to a unit.
// The attribute `besides` of the element itself is left out.
std::size_t stringUnits(const Element& element, std::string_view besides = {})
{
    std::size_t bytes = 0;
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute()) {
        if (std::string_view(a->name(), a->name_size()) != besides)
            bytes += a->value_size();
    }
    std::size_t units = bytes / EntityHoldings::kStringBytesPerUnit;
    for (const Element* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            units += stringUnits(*child);
    }
    return units;
}

// The sub-meshes of an engine ".mesh" file, found by walking its chunks as the engine's
// reader does; 0 when the chunks do not hold together (the model is then refused before it
// is built).
std::size_t countSubMeshes(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    const auto u16 = [data](std::size_t at) { return std::uint16_t(data[at] | data[at + 1] << 8); };
    const auto u32 = [data](std::size_t at) {
        return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16
               | std::uint32_t(data[at + 3]) << 24;
    };
    constexpr std::uint16_t kHeader = 0x1000, kMesh = 0x3000, kSubMesh = 0x4000;
    constexpr std::size_t kChunkHeader = 6;
    if (size < 2 || u16(0) != kHeader)
        return 0;
    const void* feed = std::memchr(data + 2, '\n', size - 2);
    if (!feed)
        return 0;
    std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(feed) - data) + 1;
    if (size - at < kChunkHeader + 1 || u16(at) != kMesh || u32(at + 2) != size - at)
        return 0;
    at += kChunkHeader + 1; // and the mesh's skeletal flag
    std::size_t subMeshes = 0;
    while (at < size) {
        if (size - at < kChunkHeader)
            return 0;
        const std::uint32_t length = u32(at + 2);
        if (length < kChunkHeader || length > size - at)
            return 0;
        subMeshes += u16(at) == kSubMesh;
        at += length;
    }
    return subMeshes;
}

// The elements of that name in the text, an upper bound on those a reader finds in it.
std::size_t countTags(const QByteArray& text, const char* name)
{
    const QByteArray tag = QByteArray("<") + name;
    std::size_t count = 0;
    for (int at = text.indexOf(tag); at >= 0; at = text.indexOf(tag, at + tag.size())) {
        const char next = at + tag.size() < text.size() ? text[at + tag.size()] : '\0';
        count += next == '/' || next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
    }
    return count;
}

QString embeddedEntry(const QString& name)
{
    return QString::fromLatin1(EmbedFileManager::kEntryPrefix) + name;
}

} // namespace

const EntityHoldings::Items* EntityHoldings::itemsOf(std::string_view owner, std::string_view item)
{
    for (const Items& items : kItems) {
        if (owner == items.owner && item == items.item)
            return &items;
    }
    return nullptr;
}

EntityHoldings::EntityHoldings(const ZipArchive& archive)
    : EntityHoldings([&archive](const QString& name) { return archive.entryData(embeddedEntry(name)); })
{
}

EntityHoldings::EntityHoldings(EmbeddedFiles embedded) : m_embedded(std::move(embedded)) {}

std::size_t EntityHoldings::unitsOf(const Element& entity)
{
    return unitsOf(weigh(entity));
}

std::size_t EntityHoldings::unitsOf(const Weight& weight)
{
    std::size_t units = weight.own;
    for (const Shared& shared : weight.shared) {
        if (!m_counted.contains(shared.key)) {
            m_counted.insert(shared.key);
            units += shared.units;
        }
    }
    return units;
}

EntityHoldings::Weight EntityHoldings::weigh(const Element& entity)
{
    Weight weight;
    const std::string_view owner(entity.name(), entity.name_size());
    if (owner == HomeText::staticClassName()) {
        // The string the plan lays out weighs as such, not as the other strings.
        const std::size_t text = valueOf(entity, "text").size();
        weight.own = text > kMaxTextBytes ? DesignFile::kMaxDesignUnits + 1
                                          : stringUnits(entity, "text") + text / kTextBytesPerUnit;
        return weight;
    }
    std::size_t& units = weight.own;
    units = stringUnits(entity) + listUnits(entity);
    if (const Element* attachments = firstChildNamed(entity, kAttachments)) {
        for (const Element* child = attachments->first_node(); child; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_element)
                units += listUnits(*child);
        }
    }
    if (owner == HomeObject::staticClassName()) {
        const std::string_view name = valueOf(entity, "customModel");
        if (!name.empty()) {
            const Model made = model(QString::fromUtf8(name.data(), int(name.size())));
            units += modelUnits(made.parts, made.subMeshes);
        }
    }
    return weight;
}

EntityHoldings::Model EntityHoldings::model(const QString& name)
{
    const auto known = m_models.constFind(name);
    if (known != m_models.constEnd())
        return *known;
    const QByteArray text = m_embedded(name);
    Model model;
    XmlDocument list;
    if (text.isEmpty()) {
        // No such file: the object shows its symbol.
    } else if (parseXmlBytes(text, list, "custom model") && list.root()) {
        const char* partName = FbxObjectEntity::staticClassName();
        for (const Element* part = list.root()->first_node(partName); part; part = part->next_sibling(partName)) {
            const std::string_view mesh = valueOf(*part, "refMesh");
            ++model.parts;
            model.subMeshes += std::max<std::size_t>(1, subMeshes(QString::fromUtf8(mesh.data(), int(mesh.size()))));
        }
    } else {
        // Beyond what the document reads, a list may still be read whole when shown in 3D.
        model.parts = countTags(text, FbxObjectEntity::staticClassName());
        model.subMeshes = model.parts;
    }
    m_models.insert(name, model);
    return model;
}

std::size_t EntityHoldings::subMeshes(const QString& mesh)
{
    const auto known = m_subMeshes.constFind(mesh);
    if (known != m_subMeshes.constEnd())
        return *known;
    const std::size_t count = countSubMeshes(m_embedded(mesh));
    m_subMeshes.insert(mesh, count);
    return count;
}
