#include "foundation/XmlFile.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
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

// Where the child elements of the section lie: the first element named so directly under the
// first root. Fed the tags of a text in order, with the depth before each.
class PartFinder
{
public:
    explicit PartFinder(const char* section) : m_section(section) {}

    // The start tag from `tag` ('<') to `close` ('>'), at `depth` open elements.
    void opened(int depth, const char* text, const char* tag, const char* close, bool empty)
    {
        if (depth == 0)
            ++m_roots;
        if (depth == 1 && m_roots == 1 && m_state == State::Before && isNamed(tag + 1, close)) {
            m_state = empty ? State::After : State::Inside;
        } else if (depth == 2 && m_state == State::Inside) {
            const auto begin = static_cast<std::uint32_t>(tag - text);
            if (empty)
                spans.emplace_back(begin, static_cast<std::uint32_t>(close - text) + 1);
            else
                m_open = begin;
        }
    }
    // An end tag ending just before `after`, which left `depth` elements open.
    void closed(int depth, std::uint32_t after)
    {
        if (m_state != State::Inside)
            return;
        if (depth == 2 && m_open != kNone) {
            spans.emplace_back(m_open, after);
            m_open = kNone;
        } else if (depth == 1) {
            m_state = State::After;
        }
    }
    // A part that never ended, in text the parser will refuse anyway.
    bool complete() const { return m_open == kNone; }

    // [begin, end) of each part in the text, which a QByteArray keeps below 2 GiB. Eight bytes
    // a part: a text of a million parts, within the limits, still costs less than its tree.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;

private:
    static constexpr std::uint32_t kNone = std::uint32_t(-1);
    enum class State { Before, Inside, After };

    bool isNamed(const char* name, const char* close) const
    {
        const std::size_t length = std::strlen(m_section);
        if (static_cast<std::size_t>(close - name) < length || std::memcmp(name, m_section, length) != 0)
            return false;
        const char next = name[length];
        return next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
    }

    const char* m_section;
    int m_roots = 0;
    State m_state = State::Before;
    std::uint32_t m_open = kNone;
};

// What parsing the text would build: how deep its elements nest (start tags add a level, end
// tags take one off; comments, CDATA sections, declarations and processing instructions are
// passed over), and at most how many elements and attributes it makes (every quoted value
// inside a start tag counts). Exact for well-formed text; for other text the parser decides. The scan
// stops as soon as one limit is passed. Given a finder, it is told every tag.
XmlShape scanShape(const char* text, std::size_t size, const XmlLimits& limits, PartFinder* finder = nullptr)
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
        } else if (startsWith("<?")) {
            skipPast("?>");
        } else if (startsWith("<!")) {
            skipPast(">");
        } else if (startsWith("</")) {
            --depth;
            skipPast(">");
            if (finder)
                finder->closed(depth, static_cast<std::uint32_t>(p - text));
        } else {
            const char* const tag = p;
            p = startTagClose(p + 1, end, shape.attributes);
            ++shape.elements;
            const bool empty = p < end && p[-1] == '/';
            if (finder && p < end)
                finder->opened(depth, text, tag, p, empty);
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

// Whether the text is within the limits; says why not in the log.
bool withinLimits(const XmlShape& shape, const XmlLimits& limits, const char* source)
{
    const char* why = refusal(shape, limits);
    if (why)
        writeLog("XML text in %s refused: %s (at most %d levels, %zu elements, %zu attributes)", source, why,
                 limits.maxDepth, limits.maxElements, limits.maxAttributes);
    return !why;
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
    if (!withinLimits(scanShape(text, static_cast<std::size_t>(document.text.size()), limits), limits, source)) {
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

void XmlPartedDocument::clear()
{
    m_outline.clear();
    m_text.clear();
    m_parts.clear();
    m_part.clear();
}

bool XmlPartedDocument::parse(QByteArray bytes, const char* section, const char* source, const XmlLimits& limits)
{
    clear();
    m_text = std::move(bytes);
    // Detaches, copying only bytes that someone else still shares.
    const char* const text = m_text.data();
    const auto size = static_cast<std::size_t>(m_text.size());
    PartFinder finder(section);
    if (!withinLimits(scanShape(text, size, limits, &finder), limits, source)) {
        clear();
        return false;
    }
    if (!finder.complete()) {
        writeLog("XML parse error in %s: an element under %s does not end", source, section);
        clear();
        return false;
    }
    // The outline is the text without its parts; what lies between them (white space,
    // comments) holds no element.
    QByteArray outline;
    std::size_t from = 0;
    for (const auto& [begin, end] : finder.spans) {
        outline.append(text + from, static_cast<int>(begin - from));
        from = end;
    }
    m_parts = std::move(finder.spans);
    outline.append(text + from, static_cast<int>(size - from));
    const std::string outlineSource = std::string(source) + " without its " + section;
    if (!parseXmlBytes(std::move(outline), m_outline, outlineSource.c_str(), limits) || !checkParts(source)) {
        clear();
        return false;
    }
    return true;
}

// Each part is parsed as it will be, on a copy, so that a fault in the last part refuses the
// text before the first is used. A part must be one element, as its span was found.
bool XmlPartedDocument::checkParts(const char* source)
{
    std::vector<char> copy;
    char* const text = m_text.data();
    for (const auto& [begin, end] : m_parts) {
        // Left as it is, the text is read where it lies. Only character references can fail
        // when they are decoded, so a part holding any is parsed as it will be, on a copy.
        const char after = text[end];
        text[end] = '\0';
        const bool references = std::memchr(text + begin, '&', end - begin) != nullptr;
        char* parsed = text + begin;
        if (references) {
            copy.assign(parsed, text + end + 1);
            parsed = copy.data();
        }
        m_part.clear();
        try {
            if (references)
                m_part.parse<kXmlParseFlags>(parsed);
            else
                m_part.parse<kXmlParseFlags | rapidxml::parse_non_destructive>(parsed);
        } catch (const rapidxml::parse_error& e) {
            text[end] = after;
            const long offset = static_cast<long>(begin) + (e.where<char>() - parsed);
            writeLog("XML parse error in %s at byte %ld: %s", source, offset, e.what());
            return false;
        }
        text[end] = after;
        const rapidxml::xml_node<>* element = m_part.first_node();
        if (!element || element->type() != rapidxml::node_element || element->next_sibling()) {
            writeLog("XML parse error in %s at byte %u: not one element", source, static_cast<unsigned>(begin));
            return false;
        }
    }
    m_part.clear();
    return true;
}

rapidxml::xml_node<>* XmlPartedDocument::part(std::size_t i)
{
    const auto [begin, end] = m_parts[i];
    char* const text = m_text.data();
    // The parser stops at a NUL; the byte after the part is put back once it has.
    const char after = text[end];
    text[end] = '\0';
    m_part.clear();
    try {
        m_part.parse<kXmlParseFlags>(text + begin);
    } catch (const rapidxml::parse_error&) {
        // Its copy parsed: the same bytes cannot fail here.
        m_part.clear();
    }
    text[end] = after;
    return m_part.first_node();
}
