/*
 * Serialises a node tree to FBX bytes, either as text or as binary records with absolute offsets.
 * write() puts a header extension before the caller's nodes, then passes each top-level node to
 * writeAscii or BinaryWriter, and both recurse through the children. A Value's type letter decides
 * which of its members is read and how it is encoded. The binary path adds the file header before
 * the nodes and a footer after them, and the node offsets depend on that order.
 */
#include "exchange/support/FbxTestWriter.h"

#include <zlib.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace fbxw {

namespace {

const char kFooterMagic[] = "\xf8\x5a\x8c\x6a\xde\xf5\xd9\x7e\xec\xe9\x0c\xe3\x75\x8f\x29\x0b";

int versionOf(Format format)
{
    return format == Format::Binary7500Raw || format == Format::Binary7500Zlib ? 7500 : 7400;
}

// Appends the bytes as they lie in memory. Binary FBX is little-endian, so this relies on a
// little-endian host. The explicit T at the call sites fixes the width in the file.
template <typename T>
void put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Writes node records in the narrow (4-byte) or wide (8-byte) layout that the version calls for.
// Compression affects array values only.
class BinaryWriter
{
public:
    explicit BinaryWriter(Format format) : m_wide(versionOf(format) >= 7500), m_zlib(format == Format::Binary7500Zlib) {}

    // The buffer must hold the file from its first byte, because end offsets count from there. In
    // the narrow layout a node "Version" with one 'I' value takes 12 bytes of fields, 1 for the
    // name length, 7 for the name and 5 for the value. Starting at 200, it stores 225 as its end.
    void writeNode(std::string& out, const Node& node) const
    {
        const std::size_t start = out.size();
        putField(out, 0); // end offset, patched below
        putField(out, node.values.size());
        putField(out, 0); // property bytes, patched below
        // The name length has a single byte, which limits names to 255 characters.
        out.push_back(static_cast<char>(node.name.size()));
        out += node.name;
        const std::size_t propertiesStart = out.size();
        for (const Value& value : node.values)
            writeValue(out, value);
        // Counts the value bytes only, without the name, so it must be taken before any child is
        // written.
        patchField(out, start + 2 * fieldSize(), out.size() - propertiesStart);
        // Nodes without properties keep their zero record, as the FBX SDK writes them.
        if (!node.children.empty() || node.values.empty()) {
            // The zero record closes the list of children. A node with values and no children,
            // such as "Vertices", goes without it.
            for (const Node& child : node.children)
                writeNode(out, child);
            out.append(nullRecordSize(), '\0');
        }
        patchField(out, start, out.size());
    }

    // An empty record is three zero fields and a zero name length: 13 bytes in the narrow layout,
    // 25 in the wide one.
    std::size_t nullRecordSize() const { return 3 * fieldSize() + 1; }

private:
    std::size_t fieldSize() const { return m_wide ? 8 : 4; }

    void putField(std::string& out, std::uint64_t value) const
    {
        if (m_wide)
            put<std::uint64_t>(out, value);
        else
            put<std::uint32_t>(out, static_cast<std::uint32_t>(value));
    }

    // Takes a position instead of a pointer, since the string may have moved its storage while it
    // grew.
    void patchField(std::string& out, std::size_t at, std::uint64_t value) const
    {
        if (m_wide)
            std::memcpy(&out[at], &value, 8);
        else {
            const auto narrow = static_cast<std::uint32_t>(value);
            std::memcpy(&out[at], &narrow, 4);
        }
    }

    void writeValue(std::string& out, const Value& value) const
    {
        // 'N' exists only in this writer; in the file an object name is an ordinary string.
        out.push_back(value.type == 'N' ? 'S' : value.type);
        switch (value.type) {
        case 'Y': put<std::int16_t>(out, static_cast<std::int16_t>(value.integer)); break;
        case 'C': put<std::uint8_t>(out, static_cast<std::uint8_t>(value.integer)); break;
        case 'I': put<std::int32_t>(out, static_cast<std::int32_t>(value.integer)); break;
        case 'L': put<std::int64_t>(out, value.integer); break;
        case 'F': put<float>(out, static_cast<float>(value.real)); break;
        case 'D': put<double>(out, value.real); break;
        case 'S':
        case 'R':
            put<std::uint32_t>(out, static_cast<std::uint32_t>(value.text.size()));
            out += value.text;
            break;
        case 'N': {
            // The separator needs its length spelled out, as a plain literal would end at the zero
            // byte. Name "Wall" with class "Model" gives 4 + 2 + 5 = 11 bytes.
            const std::string text = value.text + std::string("\0\1", 2) + value.klass;
            put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
            out += text;
            break;
        }
        case 'f': writeArray<float>(out, value.reals); break;
        case 'd': writeArray<double>(out, value.reals); break;
        case 'i': writeArray<std::int32_t>(out, value.integers); break;
        case 'l': writeArray<std::int64_t>(out, value.integers); break;
        case 'b':
        case 'c': writeArray<std::uint8_t>(out, value.integers); break;
        default: throw std::logic_error("unknown value type");
        }
    }

    // An array is stored as element count, encoding (0 raw, 1 zlib), byte length and data. Three
    // 'i' values in raw form give 3, 0, 12 and then 12 bytes. With zlib the byte length is the
    // packed size, while the count still refers to the elements.
    template <typename Raw, typename Source>
    void writeArray(std::string& out, const std::vector<Source>& values) const
    {
        std::string raw;
        for (const Source& v : values)
            put<Raw>(raw, static_cast<Raw>(v));
        put<std::uint32_t>(out, static_cast<std::uint32_t>(values.size()));
        if (!m_zlib) {
            put<std::uint32_t>(out, 0);
            put<std::uint32_t>(out, static_cast<std::uint32_t>(raw.size()));
            out += raw;
            return;
        }
        // compressBound gives room for the worst case; compress2 then sets packedSize to the size
        // really used, and the resize cuts off the rest.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::string packed(packedSize, '\0');
        compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED);
        packed.resize(packedSize);
        put<std::uint32_t>(out, 1);
        put<std::uint32_t>(out, static_cast<std::uint32_t>(packed.size()));
        out += packed;
    }

    bool m_wide;
    bool m_zlib;
};

std::string number(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Writes "Name: values" and then the children in braces, indented one tab deeper. Strings are not
// escaped, so their text must not contain a double quote. A node without children gets no braces,
// even where the binary form has a closing zero record.
void writeAscii(std::string& out, const Node& node, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent + node.name + ": ";
    bool first = true;
    for (const Value& value : node.values) {
        if (!first)
            out += ", ";
        first = false;
        switch (value.type) {
        case 'Y':
        case 'C':
        case 'I':
        case 'L': out += std::to_string(value.integer); break;
        case 'F':
        case 'D': out += number(value.real); break;
        case 'S':
        case 'R': out += "\"" + value.text + "\""; break;
        case 'N': out += "\"" + value.klass + "::" + value.text + "\""; break;
        default: {
            const bool real = value.type == 'f' || value.type == 'd';
            const std::size_t count = real ? value.reals.size() : value.integers.size();
            // An array opens its own block after the count. At depth 0, three values read "*3 {",
            // then a tabbed line "a: 0,1,2", then the closing brace.
            out += "*" + std::to_string(count) + " {\n" + indent + "\ta: ";
            for (std::size_t i = 0; i < count; ++i) {
                if (i)
                    out += ",";
                out += real ? number(value.reals[i]) : std::to_string(value.integers[i]);
            }
            out += "\n" + indent + "} ";
        }
        }
    }
    if (!node.children.empty()) {
        out += " {\n";
        for (const Node& child : node.children)
            writeAscii(out, child, depth + 1);
        out += indent + "}";
    }
    out += "\n";
}

// The version here and the one in the binary file header both come from versionOf, so they agree.
std::vector<Node> withHeader(const std::vector<Node>& topLevel, int version)
{
    std::vector<Node> nodes;
    nodes.push_back(node("FBXHeaderExtension", {},
                         {node("FBXHeaderVersion", {I(1003)}), node("FBXVersion", {I(version)}),
                          node("Creator", {S("home designer tests")})}));
    nodes.insert(nodes.end(), topLevel.begin(), topLevel.end());
    return nodes;
}

} // namespace

const std::vector<Format>& allFormats()
{
    static const std::vector<Format> formats{Format::Binary7400, Format::Binary7500Raw, Format::Binary7500Zlib,
                                             Format::Ascii7400};
    return formats;
}

const char* formatName(Format format)
{
    switch (format) {
    case Format::Binary7400: return "binary 7.4";
    case Format::Binary7500Raw: return "binary 7.5 raw";
    case Format::Binary7500Zlib: return "binary 7.5 zlib";
    case Format::Ascii7400: return "ASCII 7.4";
    }
    return "?";
}

Value I(std::int32_t v) { Value x; x.type = 'I'; x.integer = v; return x; }
Value L(std::int64_t v) { Value x; x.type = 'L'; x.integer = v; return x; }
Value D(double v) { Value x; x.type = 'D'; x.real = v; return x; }
Value S(const std::string& v) { Value x; x.type = 'S'; x.text = v; return x; }
Value objectName(const std::string& name, const std::string& klass)
{
    Value x;
    x.type = 'N';
    x.text = name;
    x.klass = klass;
    return x;
}
Value doubles(const std::vector<double>& v) { Value x; x.type = 'd'; x.reals = v; return x; }
Value floats(const std::vector<double>& v) { Value x; x.type = 'f'; x.reals = v; return x; }
// Elements are held as 64-bit integers but narrowed to 32 bits in binary files; larger values need
// longs().
Value ints(const std::vector<std::int64_t>& v) { Value x; x.type = 'i'; x.integers = v; return x; }
Value longs(const std::vector<std::int64_t>& v) { Value x; x.type = 'l'; x.integers = v; return x; }
// The type is meant to be 'b' or 'c', which both store one byte per element.
Value bytes(const std::vector<std::int64_t>& v, char type) { Value x; x.type = type; x.integers = v; return x; }

Node node(const std::string& name, std::vector<Value> values, std::vector<Node> children)
{
    return Node{name, std::move(values), std::move(children)};
}

QByteArray write(const std::vector<Node>& topLevel, Format format)
{
    const int version = versionOf(format);
    const std::vector<Node> nodes = withHeader(topLevel, version);
    std::string out;
    if (format == Format::Ascii7400) {
        out = "; FBX 7.4.0 project file\n; written by the home designer's tests\n\n";
        for (const Node& n : nodes)
            writeAscii(out, n, 0);
        return QByteArray::fromStdString(out);
    }
    // The length is explicit because the signature contains a zero byte. With the version after
    // it, the first node starts at offset 27.
    out.append("Kaydara FBX Binary  \0\x1a\0", 23);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(version));
    BinaryWriter writer(format);
    for (const Node& n : nodes)
        writer.writeNode(out, n);
    // Ends the list of top-level nodes, just as a zero record ends a list of children.
    out.append(writer.nullRecordSize(), '\0');
    // Footer: an id, padding to 16 bytes, the version, zeros and the closing magic.
    out.append(16, '\x01');
    // The outer remainder avoids a full block of padding when the size already fits: size 1000
    // gets 8 bytes, size 1008 none. The 144 bytes that follow keep the file length a multiple of
    // 16.
    out.append((16 - out.size() % 16) % 16, '\0');
    put<std::uint32_t>(out, 0);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(version));
    out.append(120, '\0');
    // The length leaves out the literal's terminating zero.
    out.append(kFooterMagic, 16);
    return QByteArray::fromStdString(out);
}

// Finds the footer id by searching from the end, so a similar run inside the nodes does not
// matter. The result lies after the final zero record. Meant for binary files only: without a
// match, -1 would become a huge size.
std::size_t binaryContentEnd(const QByteArray& file)
{
    return static_cast<std::size_t>(file.lastIndexOf(QByteArray(16, '\x01')));
}

} // namespace fbxw
