#include "foundation/XmlFile.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

struct XmlShape {
    int depth = 0;
    std::size_t elements = 0;
    std::size_t attributes = 0;
};

// The first '>' in [p, end) when the quotes before it are of one kind and pair up, so
// that it lies outside every quoted value; null otherwise (or when there is none). Most
// start tags are like that. quotes counts the quotes passed.
const char* firstCloseOutsideQuotes(const char* p, const char* end, std::size_t& quotes)
{
    // Quote counts only matter by whether they are zero and whether they are even.
    unsigned doubleQuotes = 0;
    unsigned singleQuotes = 0;
    unsigned doubleParity = 0;
    unsigned singleParity = 0;
#ifdef __SSE2__
    // Sixteen bytes a step: a start tag of a saved design runs to hundreds of bytes.
    const __m128i close = _mm_set1_epi8('>');
    const __m128i dq = _mm_set1_epi8('"');
    const __m128i sq = _mm_set1_epi8('\'');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, close)));
        const unsigned before = closes ? (closes & (0u - closes)) - 1 : 0xffffu;
        const unsigned d = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, dq))) & before;
        const unsigned s = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, sq))) & before;
        doubleQuotes |= d;
        singleQuotes |= s;
        doubleParity ^= static_cast<unsigned>(__builtin_parity(d));
        singleParity ^= static_cast<unsigned>(__builtin_parity(s));
        quotes += static_cast<std::size_t>(__builtin_popcount(d | s));
        if (closes) {
            p += __builtin_ctz(closes);
            break;
        }
    }
#endif
    for (; p < end && *p != '>'; ++p) {
        doubleQuotes |= *p == '"';
        singleQuotes |= *p == '\'';
        doubleParity ^= *p == '"';
        singleParity ^= *p == '\'';
        quotes += *p == '"' || *p == '\'';
    }
    if (p == end)
        return nullptr;
    const bool paired = singleQuotes == 0 ? doubleParity == 0 : doubleQuotes == 0 && singleParity == 0;
    return paired ? p : nullptr;
}

// The '>' that ends the start tag whose name begins at p, or end: the first one outside a
// quoted value. Every attribute value is quoted, so attributes grows by at least the number
// of attributes in the tag.
const char* startTagClose(const char* p, const char* end, std::size_t& attributes)
{
    std::size_t quotes = 0;
    if (const char* close = firstCloseOutsideQuotes(p, end, quotes)) {
        attributes += quotes / 2;
        return close;
    }
    // Quoted values are passed over whole, so a '>' inside one does not end the tag.
    while (p < end && *p != '>') {
        if (*p == '"' || *p == '\'') {
            const void* quote = std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1));
            p = quote ? static_cast<const char*>(quote) + 1 : end;
            ++attributes;
        } else {
            ++p;
        }
    }
    return p;
}

// What parsing the text would build: how deep its elements nest (start tags add a level, end
// tags take one off; comments, CDATA sections, declarations and processing instructions are
// passed over), and at most how many elements and attributes it makes (every quoted value
// inside a start tag counts). Exact for well-formed text; for other text the parser decides. The scan
// stops as soon as one limit is passed.
XmlShape scanShape(const char* text, std::size_t size, const XmlLimits& limits)
{
    const char* p = text;
    const char* const end = p + size;
    auto startsWith = [&](const char* s) {
        const std::size_t n = std::strlen(s);
        return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
    };
    auto skipPast = [&](const char* terminator) {
        const char* found = std::search(p, end, terminator, terminator + std::strlen(terminator));
        p = found == end ? end : found + std::strlen(terminator);
    };
    XmlShape shape;
    int depth = 0;
    while (p < end) {
        // Text between tags is passed over in one step.
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!p)
            break;
        if (startsWith("<!--")) {
            skipPast("-->");
        } else if (startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (startsWith("<!") || startsWith("<?")) {
            skipPast(">");
        } else if (startsWith("</")) {
            --depth;
            skipPast(">");
        } else {
            p = startTagClose(p + 1, end, shape.attributes);
            ++shape.elements;
            const bool empty = p < end && p[-1] == '/';
            if (!empty && ++depth > shape.depth)
                shape.depth = depth;
            if (shape.depth > limits.maxDepth || shape.elements > limits.maxElements
                || shape.attributes > limits.maxAttributes)
                break;
            ++p;
        }
    }
    return shape;
}

// Why the text may not be parsed, or null.
const char* refusal(const XmlShape& shape, const XmlLimits& limits)
{
    if (shape.depth > limits.maxDepth)
        return "elements nest too deep";
    if (shape.elements > limits.maxElements)
        return "too many elements";
    if (shape.attributes > limits.maxAttributes)
        return "too many attributes";
    return nullptr;
}

} // namespace

void XmlDocument::clear()
{
    doc.clear();
    text.clear();
}

bool parseXmlBytes(QByteArray bytes, XmlDocument& document, const char* source, const XmlLimits& limits)
{
    document.clear();
    document.text = std::move(bytes);
    // Detaches, copying only bytes that someone else still shares.
    char* text = document.text.data();
    const XmlShape shape = scanShape(text, static_cast<std::size_t>(document.text.size()), limits);
    if (const char* why = refusal(shape, limits)) {
        writeLog("XML text in %s refused: %s (at most %d levels, %zu elements, %zu attributes)", source, why,
                 limits.maxDepth, limits.maxElements, limits.maxAttributes);
        document.clear();
        return false;
    }
    try {
        document.doc.parse<kXmlParseFlags>(text);
    } catch (const rapidxml::parse_error& e) {
        const long offset = e.where<char>() - text;
        writeLog("XML parse error in %s at byte %ld: %s", source, offset, e.what());
        document.clear();
        return false;
    }
    return true;
}

bool parseXmlFile(const std::string& path, XmlDocument& document)
{
    QByteArray bytes = readFileBytes(QString::fromLocal8Bit(path.c_str()));
    if (bytes.isEmpty()) {
        document.clear();
        return false;
    }
    return parseXmlBytes(std::move(bytes), document, path.c_str());
}
