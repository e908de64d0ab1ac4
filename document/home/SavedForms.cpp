#include "document/home/SavedForms.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeRule.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnv.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/EntityHoldings.h"
#include "document/home/HomeDocument.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierCurvePoint2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/EntityChanges.h"
#include "foundation/FieldText.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlFile.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <QColor>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;
using Field = ClassDefinitionBase::Field;

// The entities a design's "entities" section holds, and the doors and windows of walls.
const char* const kTopLevel[] = {
    HomeWall::staticClassName(),      HomeObject::staticClassName(),       HomePillar::staticClassName(),
    HomeText::staticClassName(),      HomeArea::staticClassName(),         HomePointLight::staticClassName(),
    HomeLampLight::staticClassName(), HomeCeiling::staticClassName(),      HomePowerBox::staticClassName(),
    HomePowerLine::staticClassName(), HomePowerPanel::staticClassName(),   HomeDecorateLine::staticClassName(),
    HomeEnvCube::staticClassName(),   HomeRule::staticClassName(),
};
// What entities, layers and symbols hold, each written as an element of its class.
const char* const kParts[] = {
    HomeDoor::staticClassName(),         HomeWindow::staticClassName(),
    RenderMaterial::staticClassName(),   EnvReflectMaterial::staticClassName(),
    WallLink::staticClassName(),         HomeAreaPoint::staticClassName(),
    HomeLinePoint::staticClassName(),    BezierCurveLine2d::staticClassName(),
    BezierCurvePoint2d::staticClassName(), HomeCeilingRectangleShape::staticClassName(),
    HomeDesignLayer::staticClassName(),  SymbolDefine::staticClassName(),
    HomeEnv::staticClassName(),
};
// The groups of a drawing, in the order a save writes them; "polys" holds polylines, each of
// vertices.
const char* const kDrawingGroups[] = {"lines", "arcs", "circles", "polys", "ellipses"};
const char* const kDrawing = "DxfSymbol";
const char* const kVertex = "Vertex";
const char* const kEntities = "entities";
const char* const kEmbedSymbols = "embedSymbols";
const char* const kEnvs = "envs";
const char* const kLayers = "layers";
// The lists a loader reads whole, each element of its item's class a new object, by the class
// that holds them and their element's name; a new object's items (a window's glass) stand
// beside them unless one of the file's has the same name. The other parts of a new object are
// places the file's elements fill in turn (a pillar's face, a wall's four), or new ones where
// the file has none.
const std::pair<const char*, const char*> kLists[] = {
    {HomeArea::staticClassName(), "points"},        {HomePowerLine::staticClassName(), "points"},
    {BezierCurveLine2d::staticClassName(), "points"}, {HomeWall::staticClassName(), "attachments"},
    {HomeDoor::staticClassName(), "materials"},     {HomeWindow::staticClassName(), "materials"},
    {HomeObject::staticClassName(), "materials"},   {HomeLampLight::staticClassName(), "materials"},
    {HomePointLight::staticClassName(), "materials"}, {HomeDesignLayer::staticClassName(), "children"},
};
// What tells a list's items apart.
const char* const kItemName = "orginalName";

bool isList(std::string_view owner, std::string_view container)
{
    return std::any_of(std::begin(kLists), std::end(kLists),
                       [&](const auto& list) { return owner == list.first && container == list.second; });
}

std::string_view valueOf(const Node& element, const char* name)
{
    const Attribute* attribute = element.first_attribute(name);
    return attribute ? std::string_view(attribute->value(), attribute->value_size()) : std::string_view();
}

std::string_view nameOf(const Node& node)
{
    return {node.name(), node.name_size()};
}

bool isElement(const Node* node)
{
    return node && node->type() == rapidxml::node_element;
}

const Node* firstElement(const Node& parent)
{
    const Node* child = parent.first_node();
    while (child && !isElement(child))
        child = child->next_sibling();
    return child;
}

const Node* nextElement(const Node& node)
{
    const Node* next = node.next_sibling();
    while (next && !isElement(next))
        next = next->next_sibling();
    return next;
}

const Node* firstElementNamed(const Node& parent, std::string_view name)
{
    for (const Node* child = firstElement(parent); child; child = nextElement(*child)) {
        if (nameOf(*child) == name)
            return child;
    }
    return nullptr;
}

// A string's value as its loader holds it and a save writes it again: cut at a NUL, with
// bytes that are no UTF-8 replaced; empty when it is as it stands.
QByteArray normalised(const char* value, std::size_t size)
{
    if (std::none_of(value, value + size, [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; }))
        return QByteArray();
    QByteArray held = QString::fromUtf8(value, int(size)).toUtf8();
    held.truncate(int(qstrnlen(held.constData(), uint(held.size()))));
    return held;
}

// The bytes a string's value takes as the printer writes it: it quotes with '"' unless the
// value holds one, and spells out the characters markup uses.
std::size_t printedValueBytes(const char* value, std::size_t size)
{
    const QByteArray held = normalised(value, size);
    if (!held.isNull()) {
        value = held.constData();
        size = std::size_t(held.size());
    }
    const bool doubleQuoted = !std::memchr(value, '"', size);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < size; ++i) {
        switch (value[i]) {
        case '<':
        case '>': bytes += 4; break;
        case '&': bytes += 5; break;
        case '\'': bytes += doubleQuoted ? 1 : 6; break;
        default: bytes += 1; break;
        }
    }
    return bytes;
}

// The number of decimal characters of an int.
std::size_t digits(long long value)
{
    char text[kNumberTextCapacity];
    return formatInt(value, text);
}

// What a save writes of the field once its loader has read the text over the default.
template <class Value>
std::size_t numberBytes(const Field& field, const char* defaultText, const char* text, std::size_t size)
{
    Value value{};
    fieldFromText(field, static_cast<void*>(&value), defaultText, std::strlen(defaultText));
    fieldFromText(field, static_cast<void*>(&value), text, size);
    return fieldToText(field, static_cast<const void*>(&value)).size();
}

std::size_t numberBytes(const Field& field, const char* defaultText, const char* text, std::size_t size)
{
    switch (field.type) {
    case FieldInt: return numberBytes<int>(field, defaultText, text, size);
    case FieldUInt: return numberBytes<unsigned>(field, defaultText, text, size);
    case FieldFloat: return numberBytes<float>(field, defaultText, text, size);
    case FieldDouble: return numberBytes<double>(field, defaultText, text, size);
    case FieldBool: return 1;
    case FieldVector2: return numberBytes<Vector2>(field, defaultText, text, size);
    case FieldVector3: return numberBytes<Ogre::Vector3>(field, defaultText, text, size);
    case FieldColor: return numberBytes<QColor>(field, defaultText, text, size);
    case FieldQuaternion: return numberBytes<Ogre::Quaternion>(field, defaultText, text, size);
    }
    return std::strlen(defaultText);
}

} // namespace

SavedSize& SavedSize::operator+=(const SavedSize& other)
{
    bytes += other.bytes;
    elements += other.elements;
    attributes += other.attributes;
    stringUnits += other.stringUnits;
    return *this;
}

std::size_t SavedForms::stringBytes(const char* value, std::size_t size)
{
    const QByteArray held = normalised(value, size);
    return held.isNull() ? size : std::size_t(held.size());
}

// One attribute a save writes of an element: a field of its class, or a drawing's URL.
struct SavedAttribute {
    std::string name;
    // Null for a string.
    std::shared_ptr<const Field> number;
    // As wide as this whatever it holds (numbered anew by every save), when not 0.
    std::size_t fixedWidth = 0;
    // What a new object writes, and, for an int, the most characters it may take.
    std::string defaultText;
    std::size_t widestInt = 0;
};

struct SavedForms::Form {
    std::string name;
    std::vector<SavedAttribute> attributes;
    // What a save writes of a new object, whose parts a save writes where the file has none;
    // null for a drawing's record.
    const Node* saved = nullptr;
    // Every child element is one of these (a polyline's vertices).
    const Form* items = nullptr;
    bool topLevel = false;
};

struct SavedForms::Documents {
    rapidxml::xml_document<> saved;
    // The root a save writes, and the top-level layers of a new design.
    const Node* root = nullptr;
    std::vector<std::pair<int, const Node*>> layers;
    const Node* env = nullptr;
    // A drawing's records of each group, and a polyline's vertices.
    std::vector<std::pair<std::string, std::unique_ptr<Form>>> records;
};

std::shared_ptr<const SavedForms> SavedForms::ofProgram()
{
    static const std::shared_ptr<const SavedForms> forms(new SavedForms);
    return forms;
}

SavedForms::~SavedForms() = default;

namespace {

std::shared_ptr<const Field> numberField(const Field& field)
{
    auto number = std::make_shared<Field>(field);
    number->offset = 0;
    return number;
}

std::size_t widestInt(const Field& field)
{
    if (field.type == FieldInt)
        return std::max(digits(field.minValue), digits(field.maxValue));
    return field.type == FieldUInt ? digits(std::numeric_limits<unsigned>::max()) : 0;
}

template <class Value> std::string zeroText(const Field& field)
{
    const Value zero{};
    return fieldToText(field, static_cast<const void*>(&zero));
}

SavedAttribute savedAttribute(const Attribute& attribute, const ClassDefinitionBase* definition)
{
    SavedAttribute saved;
    saved.name.assign(attribute.name(), attribute.name_size());
    saved.defaultText.assign(attribute.value(), attribute.value_size());
    const Field* field = definition ? definition->findField(saved.name.c_str()) : nullptr;
    if (!field || field->type == FieldString)
        return saved;
    if (field->type == FieldEntityRef || saved.name == "saveId" || saved.name == "targetId")
        saved.fixedWidth = SavedForms::kWidestSaveNumber;
    saved.number = numberField(*field);
    saved.widestInt = widestInt(*field);
    return saved;
}

// A record of a drawing's kind: every field, zero where the file has none.
std::unique_ptr<SavedForms::Form> recordForm(const ClassDefinitionBase& definition, const char* elementName)
{
    auto form = std::make_unique<SavedForms::Form>();
    form->name = elementName;
    for (const Field& field : definition.fields()) {
        SavedAttribute attribute;
        attribute.name = field.name;
        attribute.number = numberField(field);
        // A polyline's count of vertices follows what it holds.
        if (field.type == FieldUInt)
            attribute.fixedWidth = widestInt(field);
        attribute.defaultText = field.type == FieldDouble ? zeroText<double>(*attribute.number)
                                : field.type == FieldUInt ? zeroText<unsigned>(*attribute.number)
                                                          : zeroText<int>(*attribute.number);
        form->attributes.push_back(std::move(attribute));
    }
    return form;
}

} // namespace

SavedForms::SavedForms() : m_documents(std::make_unique<Documents>())
{
    // The objects made here end here: whoever gathers what a save writes must not see them.
    const WrittenEntities madeHere;
    rapidxml::xml_document<>& saved = m_documents->saved;
    Node* holder = saved.allocate_node(rapidxml::node_element, "forms");
    saved.append_node(holder);
    const auto saveNew = [&](EntityBase* object) {
        Node* element = object->saveXml(saved);
        holder->append_node(element);
        object->destroy();
        return element;
    };
    // What a loader makes of an element that leaves everything out: a new object, with the
    // parts a loader gives one the file has none of (a ceiling's shape, a window's glass). Its
    // complaints of what is missing concern no design.
    const auto loadedFromNothing = [&](const char* name) {
        const LogSilence silence;
        EntityBase* object = ClassDefinitionBase::findClass(name)->create();
        // A layer read without an id takes the next one: the loaders of layers number them.
        if (std::strcmp(name, HomeDesignLayer::staticClassName()) != 0) {
            rapidxml::xml_document<> empty;
            object->loadXml(empty.allocate_node(rapidxml::node_element, name));
        }
        return saveNew(object);
    };
    for (const char* name : kTopLevel)
        add(loadedFromNothing(name), name, true);
    for (const char* name : kParts)
        add(loadedFromNothing(name), name, false);

    DxfSymbol::registerRecordClasses();
    {
        const DxfSymbol empty{QString()};
        empty.saveXml(saved, holder);
        add(holder->last_node(), kDrawing, false);
    }
    const std::pair<const char*, ClassDefinitionBase*> groups[] = {
        {"lines", DxfSymbol::lineDataClass},   {"arcs", DxfSymbol::arcDataClass},
        {"circles", DxfSymbol::circleDataClass}, {"polys", DxfSymbol::polylineDataClass},
        {"ellipses", DxfSymbol::ellipseDataClass},
    };
    auto vertex = recordForm(*DxfSymbol::vertexDataClass, kVertex);
    for (const auto& [group, definition] : groups) {
        std::unique_ptr<Form> record = recordForm(*definition, definition->name());
        if (std::strcmp(group, "polys") == 0)
            record->items = vertex.get();
        m_documents->records.emplace_back(group, std::move(record));
    }
    m_documents->records.emplace_back(kVertex, std::move(vertex));

    for (int id : HomeDesignLayer::kTopLevelIds)
        m_documents->layers.emplace_back(id, saveNew(new HomeDesignLayer(id)));
    m_documents->env = formOf(HomeEnv::staticClassName())->saved;

    // The root as a save writes it: the document's fields, which every save sets to the
    // program's own.
    Node* root = saved.allocate_node(rapidxml::node_element, ClassDefinition<HomeDocument>::instance().name());
    root->append_attribute(saved.allocate_attribute("docVersion", HomeDocument::kDocVersion));
    root->append_attribute(saved.allocate_attribute("appVersion", getAppVersion()));
    holder->append_node(root);
    m_documents->root = root;

    // Each part of what a new object writes, with that part's own values.
    std::vector<const Node*> open{holder};
    while (!open.empty()) {
        const Node* node = open.back();
        open.pop_back();
        for (const Node* child = firstElement(*node); child; child = nextElement(*child)) {
            open.push_back(child);
            const Form* form = formOf(nameOf(*child));
            if (!form)
                continue;
            auto part = std::make_unique<Form>();
            part->name = form->name;
            part->saved = child;
            part->items = form->items;
            part->topLevel = form->topLevel;
            for (const SavedAttribute& attribute : form->attributes) {
                SavedAttribute copy;
                copy.name = attribute.name;
                copy.number = attribute.number;
                copy.fixedWidth = attribute.fixedWidth;
                copy.widestInt = attribute.widestInt;
                const Attribute* value = child->first_attribute(attribute.name.c_str(), attribute.name.size());
                copy.defaultText = value ? std::string(value->value(), value->value_size()) : attribute.defaultText;
                part->attributes.push_back(std::move(copy));
            }
            m_partForms.emplace(child, std::move(part));
        }
    }
}

const SavedForms::Form* SavedForms::partForm(const Node& part) const
{
    const auto it = m_partForms.find(&part);
    return it == m_partForms.end() ? formOf(nameOf(part)) : it->second.get();
}

void SavedForms::add(const Node* element, const char* className, bool topLevel)
{
    const ClassDefinitionBase* definition = ClassDefinitionBase::findClass(className);
    auto form = std::make_unique<Form>();
    form->name = className;
    form->saved = element;
    form->topLevel = topLevel;
    for (const Attribute* attribute = element->first_attribute(); attribute; attribute = attribute->next_attribute())
        form->attributes.push_back(savedAttribute(*attribute, definition));
    const std::string_view key = form->name;
    m_forms.emplace(key, std::move(form));
}

const SavedForms::Form* SavedForms::formOf(std::string_view name) const
{
    const auto it = m_forms.find(name);
    return it == m_forms.end() ? nullptr : it->second.get();
}

SavedSize SavedForms::entity(const Node& element, std::string_view besides) const
{
    const Form* form = formOf(nameOf(element));
    return form && form->topLevel ? this->element(element, *form, kEntityDepth, besides) : SavedSize();
}

// The element a save writes of the object read from `read`: each attribute of its form, what
// its loader reads of the file's text or what a new object has; then its parts.
SavedSize SavedForms::element(const Node& read, const Form& form, int depth, std::string_view besides) const
{
    SavedSize size;
    size.elements = 1;
    size.attributes = form.attributes.size();
    qint64 bytes = depth + 1 + qint64(form.name.size());
    // The attributes a save writes come in its order, which a saved file keeps: each is
    // looked for after the one found before, and only then among all.
    const Attribute* next = read.first_attribute();
    // The strings' bytes as the loader holds them, their weight.
    std::size_t values = 0;
    for (const SavedAttribute& saved : form.attributes) {
        const Attribute* found = nullptr;
        const auto named = [&saved](const Attribute* a) {
            return a->name_size() == saved.name.size() && std::memcmp(a->name(), saved.name.data(), saved.name.size()) == 0;
        };
        if (next && named(next)) {
            found = next;
        } else {
            for (const Attribute* a = read.first_attribute(); a && !found; a = a->next_attribute())
                found = named(a) ? a : nullptr;
        }
        next = found ? found->next_attribute() : next;
        std::size_t value = 0;
        if (!saved.number) {
            const char* text = found ? found->value() : saved.defaultText.data();
            const std::size_t size = found ? found->value_size() : saved.defaultText.size();
            value = printedValueBytes(text, size);
            values += saved.name == besides ? 0 : stringBytes(text, size);
        } else if (saved.fixedWidth)
            value = saved.fixedWidth;
        else if (found)
            value = numberBytes(*saved.number, saved.defaultText.c_str(), found->value(), found->value_size());
        else if (saved.widestInt)
            value = saved.widestInt; // a loader may number what the file leaves out (a layer's id)
        else
            value = saved.defaultText.size();
        // ' name="value"'
        bytes += 1 + qint64(saved.name.size()) + 3 + qint64(value);
    }
    size.stringUnits = values / EntityHoldings::kStringBytesPerUnit;
    SavedSize parts;
    if (form.items) {
        for (const Node* child = firstElement(read); child; child = nextElement(*child))
            parts += element(*child, *form.items, depth + 1);
    } else if (form.saved) {
        parts = children(read, form.saved, depth + 1, form.name);
    }
    if (parts.elements == 0)
        bytes += 2; // "/>"
    else
        bytes += 2 + parts.bytes + depth + 3 + qint64(form.name.size()); // ">\n" ... "</name>"
    size.bytes = bytes + 1; // the line's end
    size.elements += parts.elements;
    size.attributes += parts.attributes;
    size.stringUnits += parts.stringUnits;
    return size;
}

// The parts a save writes below an element read from `read`, whose new object's element is
// `saved`: each child element of the file that its loader reads, as what it is read as, and each
// part of the new object the file leaves out. A child is matched with the part of the same name
// and place among those of its name; one of no known class with the part at its place when that
// is of a known class (a list of materials is read by place, whatever its elements are named),
// and is otherwise not read.
SavedSize SavedForms::children(const Node& read, const Node* saved, int depth, std::string_view owner) const
{
    std::vector<const Node*> parts;
    for (const Node* part = saved ? firstElement(*saved) : nullptr; part; part = nextElement(*part))
        parts.push_back(part);
    std::vector<bool> used(parts.size(), false);
    const auto unusedNamed = [&](std::string_view name) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!used[i] && nameOf(*parts[i]) == name)
                return std::ptrdiff_t(i);
        }
        return -1;
    };
    SavedSize size;
    std::size_t place = 0;
    for (const Node* child = firstElement(read); child; child = nextElement(*child), ++place) {
        const std::string_view name = nameOf(*child);
        if (name == kDrawing) {
            size += drawing(*child, depth);
            continue;
        }
        std::ptrdiff_t match = unusedNamed(name);
        const Form* form = formOf(name);
        if (match < 0 && !form && place < parts.size() && !used[place] && formOf(nameOf(*parts[place]))) {
            match = std::ptrdiff_t(place);
            form = formOf(nameOf(*parts[place]));
        }
        if (match >= 0)
            used[std::size_t(match)] = true;
        if (form) {
            // A part's own new object (a pillar's face) rather than its class's.
            size += element(*child, match >= 0 ? *partForm(*parts[std::size_t(match)]) : *form, depth);
        } else if (match >= 0) {
            size += container(*child, parts[std::size_t(match)], depth, owner);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (used[i])
            continue;
        const Form* form = partForm(*parts[i]);
        size += form ? element(*parts[i], *form, depth) : container(*parts[i], parts[i], depth, owner);
    }
    return size;
}

// The items of a list a loader reads whole (kLists): each of the file's of a known class as a
// new object, and the new object's own beside them where the file has none of their name.
SavedSize SavedForms::list(const Node& read, const Node* saved, int depth) const
{
    SavedSize size;
    for (const Node* item = firstElement(read); item; item = nextElement(*item)) {
        if (const Form* form = formOf(nameOf(*item)))
            size += element(*item, *form, depth);
    }
    for (const Node* own = saved ? firstElement(*saved) : nullptr; own; own = nextElement(*own)) {
        bool named = false;
        for (const Node* item = firstElement(read); item && !named; item = nextElement(*item))
            named = valueOf(*item, kItemName) == valueOf(*own, kItemName);
        if (!named)
            size += element(*own, *partForm(*own), depth);
    }
    return size;
}

// An element a save writes without attributes, holding parts.
SavedSize SavedForms::container(const Node& read, const Node* saved, int depth, std::string_view owner) const
{
    const SavedSize parts = isList(owner, nameOf(read)) ? list(read, saved, depth + 1) : children(read, saved, depth + 1, owner);
    SavedSize size = parts;
    size.elements += 1;
    const qint64 name = qint64(read.name_size());
    size.bytes = depth + 1 + name + (parts.elements == 0 ? 2 : 2 + parts.bytes + depth + 3 + name) + 1;
    return size;
}

// A symbol's drawing: its URL, and its groups of records in a save's order, each record of
// its group's kind whatever its element is named.
SavedSize SavedForms::drawing(const Node& read, int depth) const
{
    const Form& form = *formOf(kDrawing);
    SavedSize size;
    size.elements = 1;
    size.attributes = form.attributes.size();
    qint64 bytes = depth + 1 + qint64(form.name.size());
    std::size_t values = 0;
    for (const SavedAttribute& saved : form.attributes) {
        const Attribute* found = read.first_attribute(saved.name.c_str(), saved.name.size());
        const char* text = found ? found->value() : saved.defaultText.data();
        const std::size_t length = found ? found->value_size() : saved.defaultText.size();
        bytes += 1 + qint64(saved.name.size()) + 3 + qint64(printedValueBytes(text, length));
        values += stringBytes(text, length);
    }
    size.stringUnits = values / EntityHoldings::kStringBytesPerUnit;
    SavedSize groups;
    for (const char* group : kDrawingGroups) {
        const Form* record = nullptr;
        for (const auto& [name, recordOf] : m_documents->records) {
            if (name == group)
                record = recordOf.get();
        }
        SavedSize records;
        const Node* read_group = read.first_node(group, 0, true);
        for (const Node* child = read_group ? firstElement(*read_group) : nullptr; child; child = nextElement(*child))
            records += element(*child, *record, depth + 2);
        const qint64 name = qint64(std::strlen(group));
        records.bytes = depth + 2 + name + (records.elements == 0 ? 2 : 2 + records.bytes + depth + 1 + 3 + name) + 1;
        records.elements += 1;
        groups += records;
    }
    bytes += 2 + groups.bytes + depth + 3 + qint64(form.name.size());
    size.bytes = bytes + 1;
    size.elements += groups.elements;
    size.attributes += groups.attributes;
    size.stringUnits += groups.stringUnits;
    return size;
}

// The top-level layers a save writes: each of a new design, read from every element of the
// file that names its id.
SavedSize SavedForms::layers(const Node* read, int depth) const
{
    const Form& form = *formOf(HomeDesignLayer::staticClassName());
    SavedSize layers;
    for (const auto& [id, saved] : m_documents->layers) {
        bool named = false;
            for (const Node* layer = read ? firstElement(*read) : nullptr; layer; layer = nextElement(*layer)) {
            const Attribute* layerId = layer->first_attribute("id");
            if (nameOf(*layer) != form.name || !layerId
                || parseInt(layerId->value(), layerId->value_size()) != id)
                continue;
            named = true;
            layers += element(*layer, *partForm(*saved), depth + 1);
        }
        if (!named)
            layers += element(*saved, *partForm(*saved), depth + 1);
    }
    SavedSize size = layers;
    size.elements += 1;
    const qint64 name = qint64(std::strlen(kLayers));
    size.bytes = depth + 1 + name + 2 + layers.bytes + depth + 3 + name + 1;
    return size;
}

SavedSize SavedForms::outline(const Node& root, bool withEntities) const
{
    const Node& savedRoot = *m_documents->root;
    SavedSize sections;
    // The entities section, its entities counted on their own.
    const qint64 entities = qint64(std::strlen(kEntities));
    sections.bytes += withEntities ? 1 + 1 + entities + 2 + 1 + 3 + entities + 1 : 1 + 1 + entities + 2 + 1;
    sections.elements += 1;
    // The embedded symbols, each entry of a drawing.
    SavedSize symbols;
    if (const Node* read = firstElementNamed(root, kEmbedSymbols)) {
        const Form& entry = *formOf(SymbolDefine::staticClassName());
        for (const Node* child = firstElement(*read); child; child = nextElement(*child)) {
            if (nameOf(*child) == entry.name)
                symbols += element(*child, entry, 2);
        }
    }
    const qint64 symbolsName = qint64(std::strlen(kEmbedSymbols));
    symbols.bytes = 1 + 1 + symbolsName + (symbols.elements == 0 ? 2 : 2 + symbols.bytes + 1 + 3 + symbolsName) + 1;
    symbols.elements += 1;
    sections += symbols;
    // The environment: the first element under "envs" when it is one, else a new one.
    const Form& envForm = *formOf(HomeEnv::staticClassName());
    const Node* envs = firstElementNamed(root, kEnvs);
    const Node* env = envs ? firstElement(*envs) : nullptr;
    SavedSize environment = element(env && nameOf(*env) == envForm.name ? *env : *m_documents->env, envForm, 2);
    const qint64 envsName = qint64(std::strlen(kEnvs));
    environment.bytes += 1 + 1 + envsName + 2 + 1 + 3 + envsName + 1;
    environment.elements += 1;
    sections += environment;
    sections += layers(firstElementNamed(root, kLayers), 1);

    SavedSize size = sections;
    size.elements += 1;
    qint64 bytes = 1 + qint64(savedRoot.name_size());
    for (const Attribute* a = savedRoot.first_attribute(); a; a = a->next_attribute()) {
        bytes += 1 + qint64(a->name_size()) + 3 + qint64(printedValueBytes(a->value(), a->value_size()));
        ++size.attributes;
    }
    // The root's line, and the document's own line after it.
    size.bytes = bytes + 2 + sections.bytes + 3 + qint64(savedRoot.name_size()) + 1 + 1;
    return size;
}
