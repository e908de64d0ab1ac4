#include "foundation/XmlFile.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// rapidxml's own character classes (white space, names, attribute names), so that the scan
// below ends a name or a gap exactly where the parser ends it.
using CharTables = rapidxml::internal::lookup_tables<0>;

bool isSpace(char c)
{
    return CharTables::lookup_whitespace[static_cast<unsigned char>(c)] != 0;
}

// Past the white space at p; the NUL that ends every text stops it.
const char* skipSpace(const char* p)
{
    while (isSpace(*p))
        ++p;
    return p;
}

const char* skipName(const char* p)
{
    while (CharTables::lookup_node_name[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

bool isAttributeNameStart(char c)
{
    return CharTables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0;
}

const char* skipAttributeName(const char* p)
{
    while (isAttributeNameStart(*p))
        ++p;
    return p;
}

// Whether the text at p begins with the literal; compared byte by byte, so that the NUL that
// ends the text stops the comparison.
bool startsWith(const char* p, const char* literal)
{
    for (; *literal; ++p, ++literal) {
        if (*p != *literal)
            return false;
    }
    return true;
}

struct XmlShape {
    int depth = 0;
    std::size_t elements = 0;
    std::size_t attributes = 0;
    // Where the parser would throw, or kWellFormed when it reads the whole text.
    std::size_t fault = kWellFormed;
    static constexpr std::size_t kWellFormed = std::size_t(-1);
};

// Where the child elements of the section lie: the first element named so directly under the
// document's first node. Fed the nodes of a text in order, with the depth before each.
class PartFinder
{
public:
    explicit PartFinder(const char* section) : m_section(section), m_sectionLength(std::strlen(section)) {}

    // A node at the document's top that is no element: the parser makes CDATA sections nodes
    // too, and the first node is the root, whatever it is.
    void topNode() { ++m_roots; }
    // The start tag from `tag` ('<') to `close` ('>'), its name ending at nameEnd, at `depth`
    // open elements.
    void opened(int depth, const char* text, const char* tag, const char* nameEnd, const char* close, bool empty)
    {
        if (depth == 0)
            ++m_roots;
        if (depth == 1 && m_roots == 1 && m_state == State::Before && isSection(tag + 1, nameEnd)) {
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
        if (depth == 2) {
            spans.emplace_back(m_open, after);
        } else if (depth == 1) {
            m_state = State::After;
        }
    }

    // [begin, end) of each part in the text, which a QByteArray keeps below 2 GiB. Eight bytes
    // a part: a text of a million parts, within the limits, still costs less than its tree.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;

private:
    enum class State { Before, Inside, After };

    bool isSection(const char* name, const char* nameEnd) const
    {
        return static_cast<std::size_t>(nameEnd - name) == m_sectionLength
            && std::memcmp(name, m_section, m_sectionLength) == 0;
    }

    const char* m_section;
    std::size_t m_sectionLength;
    int m_roots = 0;
    State m_state = State::Before;
    std::uint32_t m_open = 0;
};

// Reads the text as rapidxml reads it with kXmlParseFlags, building nothing, node kind by node
// kind as the parser tells them apart: what it would build (how deep its elements nest, how
// many elements and attributes it makes) and where it would throw. A start tag, an end tag,
// a comment, a CDATA section, a processing instruction or declaration, a DOCTYPE (brackets
// counted, quotes not) and any other "<!" each end where the parser ends them, so an element
// is seen exactly where the parser makes one. Faults the parser finds only inside a node
// (character references) are left to it. The scan stops as soon as one limit is passed.
// Given a finder, it is told every node that decides where the parts lie. The text must be
// followed by a NUL, as a QByteArray's is.
XmlShape scanShape(const char* text, std::size_t size, const XmlLimits& limits, PartFinder* finder = nullptr)
{
    // The parser stops at the first NUL: for it the text ends there.
    const char* const end = text + strnlen(text, size);
    XmlShape shape;
    const auto faultAt = [&](const char* at) {
        shape.fault = static_cast<std::size_t>(at - text);
        return shape;
    };
    // Past the first terminator at or after from; null when the text holds none.
    const auto past = [end](const char* from, const char* terminator) -> const char* {
        const std::size_t length = std::strlen(terminator);
        const char* found = std::search(from, end, terminator, terminator + length);
        return found == end ? nullptr : found + length;
    };
    const auto pastDoctype = [end](const char* p) -> const char* {
        while (*p != '>') {
            if (p == end)
                return nullptr;
            if (*p++ != '[')
                continue;
            for (int brackets = 1; brackets > 0; ++p) {
                if (p == end)
                    return nullptr;
                brackets += *p == '[' ? 1 : *p == ']' ? -1 : 0;
            }
        }
        return p + 1;
    };

    const char* p = text;
    if (startsWith(p, "\xEF\xBB\xBF"))
        p += 3;
    int depth = 0;
    while (true) {
        if (depth == 0) {
            // Between the document's nodes only white space may stand.
            p = skipSpace(p);
            if (p == end)
                return shape;
            if (*p != '<')
                return faultAt(p);
        } else {
            // Text between tags is passed over in one step.
            p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
            if (!p)
                return faultAt(end);
        }
        const char* const tag = p;
        if (p[1] == '/') {
            if (depth == 0)
                return faultAt(p + 1);
            p = skipSpace(skipName(p + 2));
            if (*p != '>')
                return faultAt(p);
            ++p;
            --depth;
            if (finder)
                finder->closed(depth, static_cast<std::uint32_t>(p - text));
            continue;
        }
        if (p[1] == '?' || p[1] == '!') {
            bool cdata = false;
            if (p[1] == '?') {
                p = past(p + 2, "?>");
            } else if (startsWith(p + 2, "--")) {
                p = past(p + 4, "-->");
            } else if (startsWith(p + 2, "[CDATA[")) {
                p = past(p + 9, "]]>");
                cdata = true;
            } else if (startsWith(p + 2, "DOCTYPE") && isSpace(p[9])) {
                p = pastDoctype(p + 10);
            } else {
                p = past(p + 2, ">");
            }
            if (!p)
                return faultAt(end);
            if (cdata && depth == 0 && finder)
                finder->topNode();
            continue;
        }
        // A start tag: its name, its attributes (each value quoted), then ">" or "/>".
        const char* const nameEnd = skipName(p + 1);
        if (nameEnd == p + 1)
            return faultAt(nameEnd);
        p = skipSpace(nameEnd);
        while (isAttributeNameStart(*p)) {
            p = skipSpace(skipAttributeName(p + 1));
            if (*p != '=')
                return faultAt(p);
            p = skipSpace(p + 1);
            if (*p != '"' && *p != '\'')
                return faultAt(p);
            p = static_cast<const char*>(std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1)));
            if (!p)
                return faultAt(end);
            ++shape.attributes;
            p = skipSpace(p + 1);
        }
        const bool empty = *p == '/';
        if (empty)
            ++p;
        if (*p != '>')
            return faultAt(p);
        ++shape.elements;
        if (finder)
            finder->opened(depth, text, tag, nameEnd, p, empty);
        if (!empty && ++depth > shape.depth)
            shape.depth = depth;
        if (shape.depth > limits.maxDepth || shape.elements > limits.maxElements
            || shape.attributes > limits.maxAttributes)
            return shape;
        ++p;
    }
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

// Whether a text refused for its shape holds more than the limits take, rather than nesting
// deeper than any sound text of ours does.
bool passesItsCounts(const XmlShape& shape, const XmlLimits& limits)
{
    return shape.depth <= limits.maxDepth
        && (shape.elements > limits.maxElements || shape.attributes > limits.maxAttributes);
}

enum class Parsed { Whole, TooMuch, Refused };

Parsed parseWithin(QByteArray bytes, XmlDocument& document, const char* source, const XmlLimits& limits)
{
    document.clear();
    document.text = std::move(bytes);
    // Detaches, copying only bytes that someone else still shares.
    char* text = document.text.data();
    const XmlShape shape = scanShape(text, static_cast<std::size_t>(document.text.size()), limits);
    if (!withinLimits(shape, limits, source)) {
        document.clear();
        return passesItsCounts(shape, limits) ? Parsed::TooMuch : Parsed::Refused;
    }
    try {
        document.doc.parse<kXmlParseFlags>(text);
    } catch (const rapidxml::parse_error& e) {
        const long offset = e.where<char>() - text;
        writeLog("XML parse error in %s at byte %ld: %s", source, offset, e.what());
        document.clear();
        return Parsed::Refused;
    }
    return Parsed::Whole;
}

} // namespace

namespace {

// The node, or the first element among the siblings after it; null when there is none.
const rapidxml::xml_node<>* elementFrom(const rapidxml::xml_node<>* node)
{
    while (node && node->type() != rapidxml::node_element)
        node = node->next_sibling();
    return node;
}

} // namespace

XmlTreeSize xmlTreeSize(const rapidxml::xml_node<>& top)
{
    XmlTreeSize size;
    // Depth first without recursion: a tree the program builds itself is not bound by the
    // parser's depth.
    for (const rapidxml::xml_node<>* node = &top; node;) {
        ++size.elements;
        for (const rapidxml::xml_attribute<>* a = node->first_attribute(); a; a = a->next_attribute())
            ++size.attributes;
        const rapidxml::xml_node<>* next = elementFrom(node->first_node());
        while (!next && node != &top) {
            next = elementFrom(node->next_sibling());
            node = node->parent();
        }
        node = next;
    }
    return size;
}

void XmlDocument::clear()
{
    doc.clear();
    text.clear();
}

bool parseXmlBytes(QByteArray bytes, XmlDocument& document, const char* source, const XmlLimits& limits)
{
    return parseWithin(std::move(bytes), document, source, limits) == Parsed::Whole;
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
    m_holdsTooMuch = false;
}

bool XmlPartedDocument::parse(QByteArray bytes, const char* section, const char* source, const XmlLimits& limits,
                              const XmlLimits& outlineLimits, const PartCheck& check)
{
    clear();
    m_text = std::move(bytes);
    // Detaches, copying only bytes that someone else still shares.
    const char* const text = m_text.data();
    const auto size = static_cast<std::size_t>(m_text.size());
    PartFinder finder(section);
    const XmlShape shape = scanShape(text, size, limits, &finder);
    if (!withinLimits(shape, limits, source)) {
        clear();
        m_holdsTooMuch = passesItsCounts(shape, limits);
        return false;
    }
    // Parts found in text the parser would not read through could be ones it never sees.
    if (shape.fault != XmlShape::kWellFormed) {
        writeLog("XML parse error in %s at byte %zu: not well-formed", source, shape.fault);
        clear();
        return false;
    }
    // The outline is the text with each part replaced by an empty processing instruction,
    // which the parser passes over without a node: the text on either side of a part stays
    // apart, as in the whole text, instead of running together into one text node.
    QByteArray outline;
    std::size_t from = 0;
    for (const auto& [begin, end] : finder.spans) {
        outline.append(text + from, static_cast<int>(begin - from));
        outline.append("<?" "?>");
        from = end;
    }
    m_parts = std::move(finder.spans);
    outline.append(text + from, static_cast<int>(size - from));
    const std::string outlineSource = std::string(source) + " without its " + section;
    const Parsed parsed = parseWithin(std::move(outline), m_outline, outlineSource.c_str(), outlineLimits);
    if (parsed != Parsed::Whole || !checkParts(source, check)) {
        clear();
        m_holdsTooMuch = parsed == Parsed::TooMuch;
        return false;
    }
    return true;
}

// Each part is parsed as it will be, on a copy, so that a fault in the last part refuses the
// text before the first is used. A part must be one element, as its span was found.
bool XmlPartedDocument::checkParts(const char* source, const PartCheck& check)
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
        if (check && !check(*element))
            return false;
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
