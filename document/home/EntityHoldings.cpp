#include "document/home/EntityHoldings.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/home/DesignFile.h"
#include "document/home/ElementFields.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/SavedForms.h"
#include "document/materials/RenderMaterial.h"
#include "document/materials/TextureName.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierCurvePoint2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "document/symbols/SymbolPictureSize.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/FieldText.h"
#include "foundation/PictureSize.h"
#include "foundation/XmlFile.h"
#include "foundation/geometry/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {

using elementFields::Element;
using elementFields::fieldAsRead;
using elementFields::named;
using elementFields::valueOf;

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

// An object, a lamp, a door or a window reads its materials, each an entity of its own, as it
// is read, and the 3D view binds them to its model's parts, each in one step of the GUI
// thread: one object of 990,000 materials held it 4.6 s reading them at load 35. A list holds
// at most this many, more than a model within kMaxModelUnits has parts and sub-meshes to bind
// them to: 32,768 took it 0.14 s to read at load 20, and their binding under 0.05 s.
constexpr std::size_t kMostMaterials = 32768;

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
    {HomeObject::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, kMostMaterials},
    {HomeLampLight::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, kMostMaterials},
    {HomePointLight::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, kMostMaterials},
    {HomeDoor::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, kMostMaterials},
    {HomeWindow::staticClassName(), kMaterialList, RenderMaterial::staticClassName(), 1, 16, kMostMaterials},
};
// Where a wall keeps its doors and windows.
const char* const kAttachments = "attachments";
// The kinds whose 3D objects build the custom model the entity names.
const std::string_view kShowsCustomModel[] = {HomeObject::staticClassName(), HomeLampLight::staticClassName(),
                                              HomePointLight::staticClassName()};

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

// What a solid's size shows, as its loader reads it, beside its kind's usual one; nullopt for
// an entity of another kind.
std::optional<std::pair<EntityHoldings::Shown, EntityHoldings::Shown>> shownSize(const Element& entity)
{
    using Shown = EntityHoldings::Shown;
    if (named(entity, HomePillar::staticClassName())) {
        const Vector2 size =
            fieldAsRead(entity, HomePillar::staticClassDefinition(), "size", HomePillar::defaultSize());
        const Vector2 usual = HomePillar::defaultSize();
        return std::make_pair(Shown{size.x, size.y, EntityHoldings::kPillarHeight},
                              Shown{usual.x, usual.y, EntityHoldings::kPillarHeight});
    }
    if (named(entity, HomeWall::staticClassName())) {
        const ClassDefinitionBase& wall = HomeWall::staticClassDefinition();
        const Vector2 from = fieldAsRead(entity, wall, "position1", Vector2(0, 0));
        const Vector2 to = fieldAsRead(entity, wall, "position2", Vector2(0, 0));
        const float thickness = fieldAsRead(entity, wall, "thickness", HomeWall::kDefaultThickness);
        return std::make_pair(Shown{double((to - from).length()), thickness, HomeWall::kBoxHeight},
                              EntityHoldings::kUsualWall);
    }
    if (named(entity, HomeCeiling::staticClassName())) {
        const Ogre::Vector3 size =
            fieldAsRead(entity, HomeCeiling::staticClassDefinition(), "size", Ogre::Vector3(Ogre::Vector3::ZERO));
        return std::make_pair(Shown{size.x, size.y, size.z}, EntityHoldings::kUsualCeiling);
    }
    if (named(entity, HomeArea::staticClassName())) {
        // The box of its corners, each read as the point's loader reads it.
        Vector2 low(0, 0), high(0, 0);
        bool any = false;
        if (const Element* points = firstChildNamed(entity, "points")) {
            for (const Element* point = points->first_node(); point; point = point->next_sibling()) {
                if (point->type() != rapidxml::node_element || !named(*point, HomeAreaPoint::staticClassName()))
                    continue;
                const Vector2 at =
                    fieldAsRead(*point, HomeAreaPoint::staticClassDefinition(), "position", Vector2(0, 0));
                low = any ? Vector2(std::min(low.x, at.x), std::min(low.y, at.y)) : at;
                high = any ? Vector2(std::max(high.x, at.x), std::max(high.y, at.y)) : at;
                any = true;
            }
        }
        return std::make_pair(Shown{double(high.x - low.x), double(high.y - low.y), 0.0}, EntityHoldings::kUsualFloor);
    }
    return std::nullopt;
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

// The string of a text, which weighs apart from its other strings.
const char* const kTextString = "text";

// The key of a font's shared work: its family and pixel size.
const char* const kFontKey = "font\n";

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
// more than the plan's bound on a picture's strokes times pixels (symbolPictureUnits).
std::size_t EntityHoldings::symbolDrawingUnits(std::size_t strokes)
{
    return strokes / 16;
}

// A picture's pixels take four bytes each for as long as it is kept, and making it fills them
// and walks the drawing's strokes across them: a unit's pixels at the plan's closest view
// take what a pillar takes (14.4 KiB, measured with DesignProbe over 20,000 pillars at load
// 25). Objects each of a size of its own, a picture each, took 0.07 of a pillar's time and
// memory a unit in the calibration (bench_design_weights, the plan at its first scale, where
// a picture has a 64th of its closest pixels), a drawing's picture of 199,000 lines among 88
// objects at 10,000 times their size 1.0 s of the plan's first paint. Making it costs the
// painter each stroke across the pixels it crosses, up to the picture's larger side: a unit
// per 3,000 strokes times that side, as a picture at the plan's bound on them (32 million, a
// drawing of 15,626 strokes across 2,048 pixels) took 2.4 to 2.7 s of a core at load 20, where
// 150,000 pillars took the GUI thread 31 s, 0.2 ms a pillar.
std::size_t EntityHoldings::symbolPictureUnits(std::size_t strokes, const symbolPicture::Closest& picture)
{
    if (!(picture.pixels > 0))
        return 0;
    return strokes / 128 + std::size_t(std::ceil(picture.pixels / double(kSymbolPicturePixelsPerUnit)))
           + std::size_t(std::ceil(picture.strokePixels / kSymbolPictureStrokePixelsPerUnit));
}

namespace {

std::optional<EntityHoldings::SymbolDrawing> drawingOf(const DxfSymbol* symbol, bool embedded)
{
    if (!symbol)
        return std::nullopt;
    const Box2d box = symbol->bounds();
    return EntityHoldings::SymbolDrawing{symbol->strokeCount(), box.isEmpty() ? Vector2(0, 0) : box.size(), embedded};
}

} // namespace

EntityHoldings::SymbolDrawings
EntityHoldings::storedDrawings(std::function<const rapidxml::xml_node<>*()> embedSymbols,
                               std::shared_ptr<const ISymbolManager::ShippedDrawings> shipped)
{
    struct Stored {
        std::function<const rapidxml::xml_node<>*()> section;
        std::shared_ptr<const ISymbolManager::ShippedDrawings> shipped;
        std::optional<QHash<QString, std::vector<const rapidxml::xml_node<>*>>> elements;
        QHash<QString, std::optional<SymbolDrawing>> weighed;
    };
    auto stored = std::make_shared<Stored>();
    stored->section = std::move(embedSymbols);
    stored->shipped = std::move(shipped);
    return [stored](const QString& url) {
        const auto known = stored->weighed.constFind(url);
        if (known != stored->weighed.constEnd())
            return *known;
        std::optional<SymbolDrawing> drawing;
        // What the library answers for the URL once the design is in: a shipped drawing before
        // any the design embeds, else the first embedded one it keeps.
        const auto shippedDrawing = stored->shipped->constFind(url);
        if (shippedDrawing != stored->shipped->constEnd()) {
            drawing = SymbolDrawing{shippedDrawing->strokes, shippedDrawing->box, false};
        } else {
            if (!stored->elements)
                stored->elements = ISymbolManager::storedEmbedDrawings(stored->section());
            for (const rapidxml::xml_node<>* element : stored->elements->value(url)) {
                const DxfSymbol read(element);
                if (ISymbolManager::isDrawable(read)) {
                    drawing = drawingOf(&read, true);
                    break;
                }
            }
        }
        stored->weighed.insert(url, drawing);
        return drawing;
    };
}

EntityHoldings::SymbolDrawings EntityHoldings::libraryDrawings()
{
    return [](const QString& url) -> std::optional<SymbolDrawing> {
        const ISymbolManager* library = ISymbolManager::service();
        return library ? drawingOf(library->getSymbol(url), library->embedStrokes(url) > 0) : std::nullopt;
    };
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

std::size_t EntityHoldings::unitsOf(const Weight& weight)
{
    std::size_t units = weight.own;
    for (const Shared& shared : weight.shared) {
        if (!m_counted.contains(shared.key)) {
            m_counted.insert(shared.key);
            if (isFont(shared.key)) {
                ++m_fontsCounted;
                units += fontUnits(m_fontsCounted) - fontUnits(m_fontsCounted - 1);
                continue;
            }
            units += shared.units;
            if (shared.key.startsWith(QLatin1String(kPictureKey)))
                m_pictureUnitsCounted += shared.units;
        }
    }
    return units;
}

bool EntityHoldings::isFont(const QString& key)
{
    return key.startsWith(QLatin1String(kFontKey));
}

std::size_t EntityHoldings::Items::unitsOf(std::size_t count) const
{
    return most != 0 && count > most ? DesignFile::kMaxDesignUnits + 1 : count * units / items;
}

std::string_view EntityHoldings::stringApart(std::string_view owner)
{
    return owner == HomeText::staticClassName() ? kTextString : std::string_view();
}

EntityHoldings::Weight EntityHoldings::weigh(const Element& entity, std::size_t strings)
{
    Weight weight;
    const std::string_view owner(entity.name(), entity.name_size());
    if (owner == HomeText::staticClassName()) {
        // The string the plan lays out weighs as such, not as the other strings, in the bytes
        // a save writes of it.
        const std::string_view text = valueOf(entity, kTextString);
        const std::size_t bytes = SavedForms::stringBytes(text.data(), text.size());
        weight.own = bytes > kMaxTextBytes ? DesignFile::kMaxDesignUnits + 1
                                           : strings + bytes / kTextBytesPerUnit + textLines(text) / kTextLinesPerUnit;
        const HomeText::StoredFont font = HomeText::storedFont(entity);
        weight.shared.push_back({QLatin1String(kFontKey) + QString::number(font.pixelSize) + QLatin1Char('\n') + font.family, 0});
        return weight;
    }
    std::size_t& units = weight.own;
    units = strings + listUnits(entity);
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
    if (const auto shown = shownSize(entity)) {
        // Beyond the kind's own unit (DesignFile).
        units += sizeUnits(shown->first, shown->second) - 1;
    }
    return weight;
}

const EntityHoldings::Shown EntityHoldings::kUsualWall = {40.0, 0.3, HomeWall::kBoxHeight};

std::size_t EntityHoldings::sizeUnits(const Shown& shown, const Shown& usual)
{
    // Its top and two sides. A side of no number shows nothing; one past any size shows
    // more than a design may hold, and stays a number however the others multiply it.
    const auto side = [](double length) { return std::isnan(length) ? 0.0 : std::min(std::fabs(length), 1e30); };
    const auto surface = [&side](const Shown& box) {
        const double w = side(box.width), d = side(box.depth), h = side(box.height);
        return w * d + (w + d) * h;
    };
    const double beyond = surface(shown) - surface(usual);
    if (!(beyond < double(DesignFile::kMaxDesignUnits) * kShownSurfacePerUnit))
        return DesignFile::kMaxDesignUnits + 1;
    // One a hair larger than the usual one, as float sizes are, is still one unit.
    return 1 + std::size_t(std::max(0.0, std::ceil(beyond / kShownSurfacePerUnit - 1e-6)));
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

EntityHoldings::Weight EntityHoldings::outlineWeight(const Element* root)
{
    Weight weight;
    if (!root)
        return weight;
    // Each URL's drawing once: the first entry of the URL that holds strokes.
    std::size_t entries = 0;
    QSet<QString> drawn;
    const Element* symbols = firstChildNamed(*root, "embedSymbols");
    for (const Element* entry = symbols ? symbols->first_node() : nullptr; entry; entry = entry->next_sibling()) {
        if (entry->type() != rapidxml::node_element || !named(*entry, SymbolDefine::staticClassName()))
            continue;
        ++entries;
        const Element* drawing = firstChildNamed(*entry, "DxfSymbol");
        const std::size_t strokes = drawing ? DxfSymbol::storedStrokeCount(*drawing) : 0;
        if (strokes == 0)
            continue;
        const std::string_view url = valueOf(*drawing, "symbolUrl");
        const QString key = symbolDrawingKey(QString::fromUtf8(url.data(), int(url.size())));
        if (!drawn.contains(key)) {
            drawn.insert(key);
            weight.shared.push_back({key, symbolDrawingUnits(strokes)});
        }
    }
    // The child layers, below the top-level ones that every design has; without recursion, as
    // they may nest as deep as the parser allows.
    std::size_t layers = 0;
    std::vector<const Element*> pending;
    const Element* section = firstChildNamed(*root, "layers");
    for (const Element* top = section ? section->first_node() : nullptr; top; top = top->next_sibling()) {
        if (top->type() != rapidxml::node_element || !named(*top, HomeDesignLayer::staticClassName()))
            continue;
        if (const Element* children = firstChildNamed(*top, "children"))
            pending.push_back(children);
    }
    while (!pending.empty()) {
        const Element* list = pending.back();
        pending.pop_back();
        for (const Element* layer = list->first_node(); layer; layer = layer->next_sibling()) {
            if (layer->type() != rapidxml::node_element || !named(*layer, HomeDesignLayer::staticClassName()))
                continue;
            ++layers;
            if (const Element* children = firstChildNamed(*layer, "children"))
                pending.push_back(children);
        }
    }
    weight.own = entries / kSymbolEntriesPerUnit + layers / kLayersPerUnit;
    return weight;
}

QString EntityHoldings::symbolDrawingKey(const QString& url)
{
    return QStringLiteral("symbol drawing\n") + url;
}

void EntityHoldings::weighSymbol(const Element& object, Weight& weight) const
{
    const std::string_view url = valueOf(object, "symbolUrl");
    if (!m_drawings || url.empty())
        return;
    const QString symbol = QString::fromUtf8(url.data(), int(url.size()));
    const std::optional<SymbolDrawing> drawing = m_drawings(symbol);
    if (!drawing)
        return;
    // The shipped drawings are read once for every design, and are small.
    if (drawing->embedded && drawing->strokes > 0)
        weight.shared.push_back({symbolDrawingKey(symbol), symbolDrawingUnits(drawing->strokes)});
    // The objects of one size show the same picture of the drawing, each turned its own way.
    // Each object then only draws that picture, for less than a shipped symbol's strokes,
    // which its kind holds.
    const Ogre::Vector3 shown = HomeObject::storedShownScale(object);
    const Vector2 scale(shown.x, shown.y);
    const std::size_t units =
        symbolPictureUnits(drawing->strokes, symbolPicture::closest(drawing->box, scale, drawing->strokes));
    if (units > 0) {
        weight.shared.push_back({QStringLiteral("symbol picture\n%1\n%2\n").arg(scale.x).arg(scale.y) + symbol, units});
    }
    // The drawing is measured in millimetres. One beyond float range the library does not keep:
    // the object opens without size.
    const Vector2 drawn = std::isfinite(drawing->box.x) && std::isfinite(drawing->box.y) ? drawing->box : Vector2(0, 0);
    const Shown box = {double(drawn.x) * 0.001 * double(scale.x), double(drawn.y) * 0.001 * double(scale.y),
                       kObjectHeight * double(shown.z)};
    // Beyond the kind's own unit (DesignFile).
    weight.own += sizeUnits(box, kUsualObject) - 1;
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
