#include "foundation/FieldText.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlFile.h"
#include "foundation/geometry/Vector2.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <QColor>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <locale.h>
#include <string_view>

namespace {

using Field = ClassDefinitionBase::Field;

template <class V> const V& valueOf(const Field& field, const void* base)
{
    return *static_cast<const V*>(field.valueAddress(base));
}

template <class V> V& valueOf(const Field& field, void* base)
{
    return *static_cast<V*>(field.valueAddress(base));
}

// Writes the components joined by ",".
std::size_t formatFloats(const float* components, int count, char* out)
{
    std::size_t length = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out[length++] = ',';
        length += formatFixed12(components[i], out + length);
    }
    return length;
}

// Splits at every ",", keeping empty parts; components without a part, or whose part is no
// number, read as 0. False when a part names a number that is not finite.
bool parseFloats(const char* text, std::size_t size, float* components, int count)
{
    const char* end = text + size;
    const char* part = text;
    bool finite = true;
    for (int i = 0; i < count; ++i) {
        components[i] = 0;
        if (part > end)
            continue;
        const char* comma = std::find(part, end, ',');
        const auto length = static_cast<std::size_t>(comma - part);
        if (!parseFloat(part, length, components[i]) && isNonFiniteNumberText(part, length))
            finite = false;
        part = comma + 1;
    }
    return finite;
}

std::size_t formatColor(const QColor& color, char* out)
{
    std::size_t length = 0;
    for (int component : {color.red(), color.green(), color.blue()}) {
        length += formatInt(component, out + length);
        out[length++] = ',';
    }
    return length + formatFixed6(color.alphaF(), out + length);
}

// The C locale, made once; strtof under it reads "." as the decimal point.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The saved form "r,g,b,a" with plain digits for r, g and b: read without the C readers.
bool parsePlainColor(const char* text, std::size_t size, int (&rgb)[3], float& alpha)
{
    const char* p = text;
    const char* const end = text + size;
    int read[3];
    for (int& component : read) {
        const char* const first = p;
        int value = 0;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10 && p - first < 9; ++p)
            value = value * 10 + (*p - '0');
        if (p == first || p == end || *p != ',')
            return false;
        component = value;
        ++p;
    }
    if (!parseFloat(p, static_cast<std::size_t>(end - p), alpha))
        return false;
    std::copy(read, read + 3, rgb);
    return true;
}

// Any other text: the C readers, under the C locale.
void scanColor(const char* text, std::size_t size, int (&rgb)[3], float& alpha)
{
    // A terminated copy for the C readers; saved colours fit the buffer.
    char buffer[64];
    std::string longer;
    const char* p = buffer;
    if (size < sizeof buffer) {
        std::memcpy(buffer, text, size);
        buffer[size] = '\0';
    } else {
        longer.assign(text, size);
        p = longer.c_str();
    }
    bool more = true;
    for (int i = 0; i < 3 && more; ++i) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            more = false;
            break;
        }
        rgb[i] = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        more = *end == ',';
        p = end + 1;
    }
    if (more) {
        char* end = nullptr;
        const float value = strtof_l(p, &end, cLocale());
        if (end != p)
            alpha = value;
    }
}

// Reads "%d,%d,%d,%f" the way scanf does with the writer's pattern: value after value,
// stopping at the first that the text does not yield or that no comma follows. Values not
// read take black and opaque; out-of-range values are clamped. (scanf itself costs more
// than the rest of a material's fields together.)
QColor parseColor(const char* text, std::size_t size)
{
    int rgb[3] = {0, 0, 0};
    float alpha = 1.0f;
    if (!parsePlainColor(text, size, rgb, alpha))
        scanColor(text, size, rgb, alpha);
    QColor color;
    color.setRgb(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
    if (!(alpha >= 0.0f)) // negative or not a number
        alpha = 0.0f;
    color.setAlphaF(std::min(alpha, 1.0f));
    return color;
}

// "w x y z", each the shortest text that reads back as the same float.
std::size_t formatQuaternion(const Ogre::Quaternion& q, char* out)
{
    std::size_t length = 0;
    for (float component : {q.w, q.x, q.y, q.z}) {
        if (length > 0)
            out[length++] = ' ';
        length += formatShortest(component, out + length);
    }
    return length;
}

// Whether the string already holds exactly the text (size bytes of plain ASCII).
bool holdsAsciiText(const QString& value, const char* text, std::size_t size)
{
    if (static_cast<std::size_t>(value.size()) != size)
        return false;
    const QChar* held = value.constData();
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 || held[i].unicode() != byte)
            return false;
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Exactly four blank-separated numbers; anything else is the identity.
Ogre::Quaternion parseQuaternion(const char* text, std::size_t size)
{
    float components[4];
    int count = 0;
    const char* end = text + size;
    const char* p = text;
    while (true) {
        while (p < end && isBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* wordEnd = std::find_if(p, end, isBlank);
        if (count == 4 || !parseFloat(p, static_cast<std::size_t>(wordEnd - p), components[count]))
            return Ogre::Quaternion::IDENTITY;
        ++count;
        p = wordEnd;
    }
    if (count != 4)
        return Ogre::Quaternion::IDENTITY;
    return Ogre::Quaternion(components[0], components[1], components[2], components[3]);
}

// A number that is not finite would spread into bounds and every later save: the field
// keeps its value instead.
void keepNonFinite(const Field& field, const char* text, std::size_t size)
{
    writeLog("field %s: \"%.*s\" is not a finite number; the value is kept", field.name.c_str(),
             static_cast<int>(std::min<std::size_t>(size, 64)), text);
}

// A coordinate or size beyond the field's range is damage: taken, it would overflow what is
// computed from it (lengths, bounds, the 3D engine's boxes).
bool isWithinRange(const Field& field, std::initializer_list<double> components, const char* text, std::size_t size)
{
    for (double component : components) {
        if (std::fabs(component) > field.maxMagnitude) {
            writeLog("field %s: \"%.*s\" is beyond +-%g; the value is kept", field.name.c_str(),
                     static_cast<int>(std::min<std::size_t>(size, 64)), text, field.maxMagnitude);
            return false;
        }
    }
    return true;
}

template <class T, class Parse> void readNumber(const Field& field, void* base, const char* text, std::size_t size,
                                                Parse parse)
{
    T value = 0;
    if (parse(text, size, value)) {
        if (isWithinRange(field, {value}, text, size))
            valueOf<T>(field, base) = value;
    } else if (isNonFiniteNumberText(text, size)) {
        keepNonFinite(field, text, size);
    } else {
        valueOf<T>(field, base) = 0;
    }
}

int savedReferenceId(const EntityRef& ref)
{
    const HomeEntityBase* target = ref.get();
    return target && target->isAlive() ? target->saveId() : -1;
}

// The field's text in out (at least kNumberTextCapacity * 4 bytes) for everything but
// strings; returns its length.
std::size_t formatScalarField(const Field& field, const void* base, char* out)
{
    switch (field.type) {
    case FieldInt: return formatInt(valueOf<int>(field, base), out);
    case FieldUInt: return formatInt(valueOf<unsigned>(field, base), out);
    case FieldFloat: return formatFixed12(valueOf<float>(field, base), out);
    case FieldDouble: return formatFixed12(valueOf<double>(field, base), out);
    case FieldBool:
        out[0] = valueOf<bool>(field, base) ? '1' : '0';
        out[1] = '\0';
        return 1;
    case FieldVector2: {
        const Vector2& v = valueOf<Vector2>(field, base);
        const float components[2] = {v.x, v.y};
        return formatFloats(components, 2, out);
    }
    case FieldVector3: {
        const Ogre::Vector3& v = valueOf<Ogre::Vector3>(field, base);
        const float components[3] = {v.x, v.y, v.z};
        return formatFloats(components, 3, out);
    }
    case FieldColor: return formatColor(valueOf<QColor>(field, base), out);
    case FieldQuaternion: return formatQuaternion(valueOf<Ogre::Quaternion>(field, base), out);
    case FieldEntityRef: return formatInt(savedReferenceId(valueOf<EntityRef>(field, base)), out);
    }
    out[0] = '\0';
    return 0;
}

constexpr std::size_t kFieldTextCapacity = kNumberTextCapacity * 4;

void writeFields(rapidxml::xml_node<>* element, rapidxml::xml_document<>& doc, const void* base,
                 const ClassDefinitionBase& definition)
{
    char buffer[kFieldTextCapacity];
    for (const Field& field : definition.fields()) {
        char* value;
        std::size_t length;
        if (field.type == FieldString) {
            const QByteArray utf8 = valueOf<QString>(field, base).toUtf8();
            length = qstrlen(utf8.constData()); // stops at an embedded zero
            value = doc.allocate_string(utf8.constData(), length + 1);
            value[length] = '\0';
        } else {
            length = formatScalarField(field, base, buffer);
            value = doc.allocate_string(buffer, length + 1);
        }
        element->append_attribute(doc.allocate_attribute(field.name.c_str(), value, field.name.size(), length));
    }
}

void readFields(const rapidxml::xml_node<>* element, void* base, const ClassDefinitionBase& definition)
{
    // Saved elements carry the fields in declaration order: while they do, each field is
    // the attribute after the one read last, and only otherwise is the element searched.
    const rapidxml::xml_attribute<>* next = element->first_attribute();
    bool inOrder = true;
    for (const Field& field : definition.fields()) {
        const rapidxml::xml_attribute<>* attribute = nullptr;
        if (inOrder && next && next->name_size() == field.name.size()
            && std::memcmp(next->name(), field.name.data(), field.name.size()) == 0) {
            attribute = next;
            next = next->next_attribute();
        } else {
            inOrder = false;
            attribute = element->first_attribute(field.name.c_str(), field.name.size());
        }
        if (attribute)
            fieldFromText(field, base, attribute->value(), attribute->value_size());
    }
}

} // namespace

std::string fieldToText(const Field& field, const void* base)
{
    if (field.type == FieldString) {
        const QByteArray utf8 = valueOf<QString>(field, base).toUtf8();
        return std::string(utf8.constData(), qstrlen(utf8.constData()));
    }
    char buffer[kFieldTextCapacity];
    const std::size_t length = formatScalarField(field, base, buffer);
    return std::string(buffer, length);
}

void fieldFromText(const Field& field, void* base, const char* text, std::size_t size)
{
    switch (field.type) {
    case FieldInt: {
        const int value = parseInt(text, size);
        if (value < field.minValue || value > field.maxValue) {
            writeLog("field %s: %d is outside %d to %d; the value is kept", field.name.c_str(), value,
                     field.minValue, field.maxValue);
            break;
        }
        valueOf<int>(field, base) = value;
        break;
    }
    case FieldUInt: valueOf<unsigned>(field, base) = parseUInt(text, size); break;
    case FieldFloat: readNumber<float>(field, base, text, size, [](const char* t, std::size_t n, float& v) {
        return parseFloat(t, n, v);
    }); break;
    case FieldDouble: readNumber<double>(field, base, text, size, [](const char* t, std::size_t n, double& v) {
        return parseDouble(t, n, v);
    }); break;
    case FieldString: {
        // Most saved strings are empty (a material without textures): shared, not converted.
        static const QString empty = QStringLiteral("");
        QString& value = valueOf<QString>(field, base);
        // Others are often what the field holds already (a wall's material slot names
        // itself on construction): kept, not converted and allocated again.
        if (size == 0)
            value = empty;
        else if (!holdsAsciiText(value, text, size))
            value = QString::fromUtf8(text, static_cast<int>(size));
        break;
    }
    case FieldBool: {
        const std::string_view word(text, size);
        valueOf<bool>(field, base) = word == "1" || word == "true";
        break;
    }
    case FieldVector2: {
        float components[2];
        if (!parseFloats(text, size, components, 2)) {
            keepNonFinite(field, text, size);
            break;
        }
        if (!isWithinRange(field, {components[0], components[1]}, text, size))
            break;
        valueOf<Vector2>(field, base) = Vector2(components[0], components[1]);
        break;
    }
    case FieldVector3: {
        float components[3];
        if (!parseFloats(text, size, components, 3)) {
            keepNonFinite(field, text, size);
            break;
        }
        if (!isWithinRange(field, {components[0], components[1], components[2]}, text, size))
            break;
        valueOf<Ogre::Vector3>(field, base) = Ogre::Vector3(components[0], components[1], components[2]);
        break;
    }
    case FieldColor: valueOf<QColor>(field, base) = parseColor(text, size); break;
    case FieldQuaternion: valueOf<Ogre::Quaternion>(field, base) = parseQuaternion(text, size); break;
    case FieldEntityRef: valueOf<EntityRef>(field, base).savedId = parseInt(text, size); break;
    }
}

void writeFieldsToXml(rapidxml::xml_node<>* element, rapidxml::xml_document<>& doc, const EntityBase* object,
                      const ClassDefinitionBase& definition)
{
    writeFields(element, doc, object, definition);
}

void writeFieldsToXml(rapidxml::xml_node<>* element, rapidxml::xml_document<>& doc, const void* record,
                      const ClassDefinitionBase& definition)
{
    writeFields(element, doc, record, definition);
}

void readFieldsFromXml(const rapidxml::xml_node<>* element, EntityBase* object, const ClassDefinitionBase& definition)
{
    readFields(element, object, definition);
}

void readFieldsFromXml(const rapidxml::xml_node<>* element, void* record, const ClassDefinitionBase& definition)
{
    readFields(element, record, definition);
}

bool loadEntityFieldsFromFile(EntityBase* object, const std::string& path)
{
    XmlDocument document;
    if (!parseXmlFile(path, document) || !document.root())
        return false;
    readFieldsFromXml(document.root(), object, *object->classDefinition());
    return true;
}
