// Field text through the reflection against the same attributes printed and parsed by hand
// with rapidxml: 10,000 objects of 8 fields each; both include printing or parsing the XML
// text. The hand-written side is a reference, not a floor: it converts numbers its own way.
// Goal: each direction within 2 times the hand-written one.
#include "CaseTimes.h"
#include "foundation/EntityBase.h"
#include "foundation/FieldText.h"
#include "foundation/XmlFile.h"
#include "foundation/geometry/Vector2.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <charconv>
#include <iterator>
#include <memory>
#include <rapidxml_print.hpp>
#include <string>
#include <vector>

namespace {

// The eight fields cover each kind of value that both sides must turn into text. writeByHand and
// readByHand repeat these names by hand, and read() compares the two written texts whole, so a
// field added, renamed or reordered here needs the same change there.
class BenchEntity : public EntityBase {
    REFLECTED_CLASS(BenchEntity, 9)

    static void declareFields(ClassDefinitionBase& definition)
    {
        definition.addIntField("id", &BenchEntity::id);
        definition.addStringField("name", &BenchEntity::name);
        definition.addFloatField("width", &BenchEntity::width);
        definition.addFloatField("height", &BenchEntity::height);
        definition.addVector2Field("position", &BenchEntity::position);
        definition.addBoolField("visible", &BenchEntity::visible);
        definition.addDoubleField("area", &BenchEntity::area);
        definition.addUIntField("flags", &BenchEntity::flags);
    }

    int id = 0;
    QString name;
    float width = 0;
    float height = 0;
    Vector2 position;
    bool visible = false;
    double area = 0;
    unsigned flags = 0;
};

constexpr int kObjects = 10000;

std::vector<std::unique_ptr<BenchEntity>> makeObjects()
{
    std::vector<std::unique_ptr<BenchEntity>> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_unique<BenchEntity>();
        object->id = i;
        object->name = QString("object %1").arg(i);
        // Widths repeat every 97 objects, from 0 to about 9.6. Most have no exact binary form, so
        // their printed decimals are not just zeros.
        object->width = 0.1f * static_cast<float>(i % 97);
        object->height = 2.75f + static_cast<float>(i % 13);
        object->position = Vector2(static_cast<float>(i) * 0.37f, -static_cast<float>(i) * 1.3f);
        object->visible = i % 3 != 0;
        // The height is widened first, so the product is computed in double and keeps digits a
        // float would round away.
        object->area = object->width * static_cast<double>(object->height);
        // Unsigned arithmetic wraps at 2^32, so the values spread over the whole range: i = 1
        // gives 2654435761 and i = 2 gives 1013904226.
        object->flags = static_cast<unsigned>(i) * 2654435761u;
        objects.push_back(std::move(object));
    }
    return objects;
}

std::string printDocument(const rapidxml::xml_document<>& doc)
{
    std::string text;
    // Reserving 2 MiB up front spares the repeated regrowing that appending one character at a
    // time would cause; longer text still fits, by growing.
    text.reserve(2 << 20);
    rapidxml::print(std::back_inserter(text), doc, rapidxml::print_no_indenting);
    return text;
}

// The hand-written side: the same text per member, written and read without the field table.
char* copyText(rapidxml::xml_document<>& doc, const char* text, std::size_t length)
{
    // The copy lives in the document's pool, because attributes keep only pointers and the
    // callers' buffers end before printing. The extra character is the terminator, which rapidxml
    // needs to measure the value, so text[length] must be '\0'.
    return doc.allocate_string(text, length + 1);
}

template <class T> char* number(rapidxml::xml_document<>& doc, T value)
{
    char buffer[64];
    // One byte is held back so that the terminator always has room.
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = '\0';
    return copyText(doc, buffer, static_cast<std::size_t>(end - buffer));
}

// Writes 12 decimals, so 2.75 becomes 2.750000000000, and returns the end without terminating the
// text. The caller must provide 380 characters; the largest double needs about 323 with its sign,
// point and decimals.
char* fixed12(char* out, double value)
{
    return std::to_chars(out, out + 380, value, std::chars_format::fixed, 12).ptr;
}

char* fixed(rapidxml::xml_document<>& doc, double value)
{
    char buffer[384];
    char* end = fixed12(buffer, value);
    *end = '\0';
    return copyText(doc, buffer, static_cast<std::size_t>(end - buffer));
}

void writeByHand(rapidxml::xml_document<>& doc, rapidxml::xml_node<>* root, const BenchEntity& object)
{
    rapidxml::xml_node<>* element = doc.allocate_node(rapidxml::node_element, "BenchEntity");
    element->append_attribute(doc.allocate_attribute("id", number(doc, object.id)));
    const QByteArray name = object.name.toUtf8();
    element->append_attribute(doc.allocate_attribute("name", copyText(doc, name.constData(), name.size())));
    // Widening a float to double is exact, so the text shows the float's own digits: 0.1f prints
    // as 0.100000001490.
    element->append_attribute(doc.allocate_attribute("width", fixed(doc, object.width)));
    element->append_attribute(doc.allocate_attribute("height", fixed(doc, object.height)));
    // Room for two numbers of up to 380 characters each, the comma and the terminator.
    char buffer[800];
    char* end = fixed12(buffer, object.position.x);
    *end++ = ',';
    end = fixed12(end, object.position.y);
    *end = '\0';
    element->append_attribute(doc.allocate_attribute("position", copyText(doc, buffer, end - buffer)));
    // Literals outlive the document, so these need no copy in its pool.
    element->append_attribute(doc.allocate_attribute("visible", object.visible ? "1" : "0"));
    element->append_attribute(doc.allocate_attribute("area", fixed(doc, object.area)));
    element->append_attribute(doc.allocate_attribute("flags", number(doc, object.flags)));
    root->append_node(element);
}

// A missing attribute or text that does not parse leaves the value as it was.
template <class T> void read(const rapidxml::xml_node<>* element, const char* name, T& value)
{
    if (const rapidxml::xml_attribute<>* a = element->first_attribute(name))
        std::from_chars(a->value(), a->value() + a->value_size(), value);
}

// Parses as double, then narrows, since the text was printed from a double. Unlike read(), it sets
// the value to 0 when the attribute is missing.
void readFloat(const rapidxml::xml_node<>* element, const char* name, float& value)
{
    double wide = 0;
    read(element, name, wide);
    value = static_cast<float>(wide);
}

void readByHand(const rapidxml::xml_node<>* element, BenchEntity& object)
{
    read(element, "id", object.id);
    if (const rapidxml::xml_attribute<>* a = element->first_attribute("name"))
        object.name = QString::fromUtf8(a->value(), static_cast<int>(a->value_size()));
    readFloat(element, "width", object.width);
    readFloat(element, "height", object.height);
    if (const rapidxml::xml_attribute<>* a = element->first_attribute("position")) {
        const char* end = a->value() + a->value_size();
        double x = 0, y = 0;
        // Parsing x stops at the first character that is not part of the number: in
        // "0.370000004768,-1.299999952316" that is the comma, and y starts one past it. Without a
        // comma, y stays 0.
        const char* comma = std::from_chars(a->value(), end, x).ptr;
        if (comma < end)
            std::from_chars(comma + 1, end, y);
        object.position = Vector2(static_cast<float>(x), static_cast<float>(y));
    }
    if (const rapidxml::xml_attribute<>* a = element->first_attribute("visible"))
        object.visible = std::string_view(a->value(), a->value_size()) == "1";
    read(element, "area", object.area);
    read(element, "flags", object.flags);
}

std::string writeAll(const std::vector<std::unique_ptr<BenchEntity>>& objects, bool reflection)
{
    rapidxml::xml_document<> doc;
    rapidxml::xml_node<>* root = doc.allocate_node(rapidxml::node_element, "entities");
    doc.append_node(root);
    for (const auto& object : objects) {
        if (reflection)
            root->append_node(object->saveXml(doc));
        else
            writeByHand(doc, root, *object);
    }
    return printDocument(doc);
}

// Overwrites the objects in place, pairing the n-th element with the n-th object. The text must
// not hold more elements than there are objects, or the iterator runs past the end.
void readAll(const std::string& text, std::vector<std::unique_ptr<BenchEntity>>& objects, bool reflection)
{
    XmlDocument document;
    parseXmlBytes(QByteArray::fromStdString(text), document);
    auto object = objects.begin();
    for (auto* element = document.root()->first_node(); element; element = element->next_sibling(), ++object) {
        if (reflection)
            (*object)->loadXml(element);
        else
            readByHand(element, **object);
    }
}

void write(benchmark::State& state, bool reflection)
{
    // Made before the timed loop, so only building the XML tree and printing it count.
    const auto objects = makeObjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAll(objects, reflection));
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void read(benchmark::State& state, bool reflection)
{
    auto objects = makeObjects();
    const std::string text = writeAll(objects, true);
    // The timings compare like with like only if both sides produce the same text, so any
    // difference skips the case. Both directions then parse this one text.
    if (writeAll(objects, false) != text)
        state.SkipWithError("the hand-written text differs from the reflected text");
    for (auto _ : state)
        readAll(text, objects, reflection);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void ByHandWrite(benchmark::State& state) { write(state, false); }
void ReflectionWrite(benchmark::State& state) { write(state, true); }
void ByHandRead(benchmark::State& state) { read(state, false); }
void ReflectionRead(benchmark::State& state) { read(state, true); }

} // namespace

BENCHMARK(ByHandWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReflectionWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ByHandRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ReflectionRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    // The case names are those of the functions registered above; renaming a function means
    // changing them here too.
    reportCaseRatio(times, "reflection.write_per_by_hand", "ReflectionWrite", "ByHandWrite", GoalBase::Reference, 2);
    reportCaseRatio(times, "reflection.read_per_by_hand", "ReflectionRead", "ByHandRead", GoalBase::Reference, 2);
    return 0;
}
