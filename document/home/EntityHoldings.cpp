#include "document/home/EntityHoldings.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/home/DesignFile.h"
#include "document/materials/RenderMaterial.h"
#include "document/materials/TextureName.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierCurvePoint2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/PictureSize.h"
#include "foundation/XmlFile.h"
#include "foundation/geometry/Triangulation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using Element = rapidxml::xml_node<>;

// Where each owner's loader finds its items: the first element of each name in turn below
// the entity's, then every child of the item's name.
const char* const kPointList[] = {"points", nullptr};
const char* const kProfileList[] = {"shape", BezierCurveLine2d::staticClassName(), "points", nullptr};
const char* const kOwnChildren[] = {nullptr};
const char* const kMaterialList[] = {"materials", nullptr};
const char* const kAttachmentList[] = {"attachments", nullptr};
// A wall builds its openings with itself, in one step of the GUI thread: one wall of 9,374
// windows took 19.8 s of it to its first 3D frame, of 18,749 doors 22.8 s, on a machine at
// load 20-37 (about a millisecond a window and 0.6 ms a door on a quiet one). Their kinds weigh
// them; a wall holds at most this many of each, a few seconds together.
constexpr std::size_t kMostOpeningsPerWall = 2000;
// A moulding reads its profile, and the 3D view sweeps it along the moulding, each in one step
// of the GUI thread: a profile of 999,990 points held it 7 s reading and 2 s sweeping at load
// 20-30. A profile holds at most this many points: 131,072 points of loops took it 0.9 s to
// read, their sweep less, at load 20.
constexpr std::size_t kMostProfilePoints = 131072;

// What each item adds to the peak memory and to the time of the GUI thread of opening the
// design and showing it in 3D, measured over entities of 20,000 to 100,000 items against
// pillars in the same run: the larger share of a pillar's, memory with a quarter more. A
// floor's point takes 1.25 KiB, a power line's 8.6 KiB and 0.6 of a pillar's time, a profile's
// 1.25 KiB, a wall's joint 0.4 KiB and a fifteenth of a pillar's time, a material of a
// furniture object's, a lamp's or an opening's own list 0.6 KiB and a twentieth of a pillar's
// time. A floor's point takes 2.4 KiB and 0.17 of a pillar's time (48,196 points: 1.4 s of the
// GUI thread and 117 MiB, against 150,000 pillars' 20 s and 1.9 GiB, at load 20), its floor
// cut into triangles in n log n; a floor has at most the corners its triangles can name.
const EntityHoldings::Items kItems[] = {
    {HomeArea::staticClassName(), kPointList, HomeAreaPoint::staticClassName(), 1, 5, kMostTriangulatedCorners},
    {HomePowerLine::staticClassName(), kPointList, HomeLinePoint::staticClassName(), 2, 3, 0},
    {HomeDecorateLine::staticClassName(), kProfileList, BezierCurvePoint2d::staticClassName(), 1, 8, kMostProfilePoints},
    {HomeWall::staticClassName(), kOwnChildren, WallLink::staticClassName(), 1, 12, 0},
    {HomeWall::staticClassName(), kAttachmentList, HomeWindow::staticClassName(), 0, 1, kMostOpeningsPerWall},
    {HomeWall::staticClassName(), kAttachmentList, HomeDoor::staticClassName(), 0, 1, kMostOpeningsPerWall},
    {HomeObject::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomeLampLight::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomePointLight::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomeDoor::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
    {HomeWindow::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, 0},
};
// Where a wall keeps its doors and windows.
const char* const kAttachments = "attachments";
// The kinds whose 3D objects build the custom model the entity names.
const std::string_view kShowsCustomModel[] = {HomeObject::staticClassName(), HomeLampLight::staticClassName(),
                                              HomePointLight::staticClassName()};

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

// Where a material names its pictures, and how.
const char* const kPictureFields[] = {"diffuse", "normalMap"};
// The key of an embedded picture's shared work is its file's name (the digest of its bytes).
const char* const kPictureKey = "picture:";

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

// Measured with DesignProbe (open, plan painted, shown in 3D) over one object showing an
// embedded drawing of 50,000 and 190,000 lines, 10 and 40 objects each turned its own way
// showing one of 20,000 lines, and 20,000 pillars in the same run: reading a drawing (its
// tree, its records, its icon in the symbol browser, its strokes made into paths) took the
// GUI thread 8.3 us a line, a nineteenth of a pillar's 0.16 ms, and 190 bytes, a ninetieth of
// a pillar's memory; a picture of it at the plan's first scale 1.25 us a line, a 130th of a
// pillar's time; the plan's closest view costs a picture up to eight times that, and never
// more than the plan's bound on a picture's strokes times pixels (about half a second).
std::size_t EntityHoldings::symbolDrawingUnits(std::size_t strokes)
{
    return strokes / 16;
}

std::size_t EntityHoldings::symbolPictureUnits(std::size_t strokes)
{
    return strokes / 128;
}

EntityHoldings::EntityHoldings(const ZipArchive& archive, SymbolDrawings drawings)
    : EntityHoldings([&archive](const QString& name) { return archive.entryData(embeddedEntry(name)); },
                     std::move(drawings))
{
}

EntityHoldings::EntityHoldings(EmbeddedFiles embedded, SymbolDrawings drawings)
    : m_embedded(std::move(embedded)), m_drawings(std::move(drawings))
{
}

std::size_t EntityHoldings::textLines(std::string_view text)
{
    static constexpr std::string_view kLineSeparator = "\xe2\x80\xa8";
    std::size_t lines = 1;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            ++lines;
        } else if (text.substr(at, kLineSeparator.size()) == kLineSeparator) {
            ++lines;
            at += kLineSeparator.size() - 1;
        }
    }
    return lines;
}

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
            if (shared.key.startsWith(QLatin1String(kPictureKey)))
                m_pictureUnitsCounted += shared.units;
        }
    }
    return units;
}

std::size_t EntityHoldings::Items::unitsOf(std::size_t count) const
{
    return most != 0 && count > most ? DesignFile::kMaxDesignUnits + 1 : count * units / items;
}

EntityHoldings::Weight EntityHoldings::weigh(const Element& entity)
{
    Weight weight;
    const std::string_view owner(entity.name(), entity.name_size());
    if (owner == HomeText::staticClassName()) {
        // The string the plan lays out weighs as such, not as the other strings.
        const std::string_view text = valueOf(entity, "text");
        weight.own = text.size() > kMaxTextBytes ? DesignFile::kMaxDesignUnits + 1
                                                 : stringUnits(entity, "text") + text.size() / kTextBytesPerUnit
                                                       + textLines(text) / kTextLinesPerUnit;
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
    addPictures(entity, weight.shared);
    if (std::find(std::begin(kShowsCustomModel), std::end(kShowsCustomModel), owner) != std::end(kShowsCustomModel)) {
        const std::string_view name = valueOf(entity, "customModel");
        if (!name.empty()) {
            const Weight model = modelWeight(QString::fromUtf8(name.data(), int(name.size())));
            units += model.own;
            weight.shared.insert(weight.shared.end(), model.shared.begin(), model.shared.end());
        }
    }
    if (owner == HomeObject::staticClassName())
        weighSymbol(entity, weight);
    return weight;
}

EntityHoldings::Weight EntityHoldings::modelWeight(const QString& partList)
{
    const Model& made = model(partList);
    Weight weight;
    weight.own = modelUnits(made.parts, made.subMeshes) + drawnUnits(made.drawn);
    weight.shared = made.meshReads;
    // The first object that shows the model reads its meshes as it builds it.
    std::size_t built = modelUnits(made.parts, made.subMeshes);
    for (const Shared& read : made.meshReads)
        built += read.units;
    if (built > kMaxModelUnits)
        weight.own = DesignFile::kMaxDesignUnits + 1;
    return weight;
}

void EntityHoldings::weighSymbol(const Element& object, Weight& weight) const
{
    const std::string_view url = valueOf(object, "symbolUrl");
    if (!m_drawings || url.empty())
        return;
    const QString symbol = QString::fromUtf8(url.data(), int(url.size()));
    const std::size_t strokes = m_drawings(symbol);
    if (strokes == 0)
        return;
    weight.shared.push_back({QStringLiteral("symbol drawing\n") + symbol, symbolDrawingUnits(strokes)});
    // The objects of one size and turn show the same picture of the drawing. Each object then
    // only draws that picture, for less than a shipped symbol's strokes, which its kind holds.
    QString picture = QStringLiteral("symbol picture\n") + symbol;
    for (const char* placing : {"scale", "customModelScale", "rotate"}) {
        const std::string_view value = valueOf(object, placing);
        picture += QLatin1Char('\n') + QString::fromUtf8(value.data(), int(value.size()));
    }
    weight.shared.push_back({picture, symbolPictureUnits(strokes)});
}

const EntityHoldings::Model& EntityHoldings::model(const QString& name)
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
        QSet<QString> read;
        for (const Element* part = list.root()->first_node(partName); part; part = part->next_sibling(partName)) {
            const std::string_view refMesh = valueOf(*part, "refMesh");
            const QString mesh = QString::fromUtf8(refMesh.data(), int(refMesh.size()));
            auto counts = m_meshes.constFind(mesh);
            if (counts == m_meshes.constEnd())
                counts = m_meshes.insert(mesh, countMeshFile(m_embedded(mesh)));
            ++model.parts;
            model.subMeshes += std::max<std::size_t>(1, counts->subMeshes);
            model.drawn += counts->drawn;
            if (!read.contains(mesh)) {
                read.insert(mesh);
                model.meshReads.push_back({mesh, meshReadUnits(counts->dataBytes)});
            }
        }
    } else {
        // Beyond what the document reads, a list may still be read whole when shown in 3D.
        model.parts = countTags(text, FbxObjectEntity::staticClassName());
        model.subMeshes = model.parts;
    }
    return *m_models.insert(name, model);
}

std::size_t EntityHoldings::pictureUnits(const PictureSize& declared)
{
    const PictureSize made = textureSizeOf(declared);
    return kPictureUnits + std::size_t(made.width * made.height) / kTexturePixelsPerUnit;
}

std::optional<EntityHoldings::Shared> EntityHoldings::pictureWeight(const QString& name, const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const bool mayBeTga = name.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive);
    if (!pictureSizeFault(data, std::size_t(bytes.size()), mayBeTga, kTexturePictureLimits).empty())
        return std::nullopt;
    const std::optional<PictureSize> declared = declaredPictureSize(data, std::size_t(bytes.size()), mayBeTga);
    return Shared{QLatin1String(kPictureKey) + name, pictureUnits(*declared)};
}

void EntityHoldings::addPictures(const Element& element, std::vector<Shared>& shared)
{
    const QLatin1String prefix(kEmbedTexturePrefix);
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute()) {
        const std::string_view field(a->name(), a->name_size());
        if (std::find(std::begin(kPictureFields), std::end(kPictureFields), field) == std::end(kPictureFields))
            continue;
        const QString texture = QString::fromUtf8(a->value(), int(a->value_size()));
        if (!texture.startsWith(prefix))
            continue;
        const QString name = texture.mid(prefix.size());
        auto known = m_pictures.constFind(name);
        if (known == m_pictures.constEnd())
            known = m_pictures.insert(name, pictureWeight(name, m_embedded(name)));
        if (!known->has_value())
            continue;
        const Shared& picture = **known;
        if (std::none_of(shared.begin(), shared.end(), [&](const Shared& s) { return s.key == picture.key; }))
            shared.push_back(picture);
    }
    for (const Element* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            addPictures(*child, shared);
    }
}
