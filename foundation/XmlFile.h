#pragma once

#include <QByteArray>
#include <rapidxml.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A parsed XML document together with the text it was parsed from: rapidxml parses in
// place, so its nodes and attribute values point into `text`, and both must live and die
// together. Neither copyable nor movable (the document's memory pool points into itself).
struct XmlDocument {
    rapidxml::xml_document<> doc;
    // Null-terminated past its size, as every QByteArray is.
    QByteArray text;

    XmlDocument() = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Drops the nodes and the text.
    void clear();
    // The first element under the document, or null when the document is empty.
    rapidxml::xml_node<>* root() const { return doc.first_node(); }
};

// The parse settings of every XML text the program reads; a UTF-8 byte-order mark at the
// start is skipped.
constexpr int kXmlParseFlags = rapidxml::parse_default;

// What a text may make the parser build; text beyond is refused before parsing. rapidxml
// descends one call per element level (the stack) and takes about 100 bytes per element and
// 60 per attribute: a few kilobytes of deflated "<a/>" would otherwise cost gigabytes. A
// design of 16,000 entities holds about a fifth of these counts.
struct XmlLimits {
    int maxDepth = 1000;
    std::size_t maxElements = 1000000;
    std::size_t maxAttributes = 4000000;
};

// What a built element's tree counts against XmlLimits, as the parser would count the text
// that prints it: the element, the elements beneath it and all their attributes. The one
// count of a tree wherever a text is weighed before it is written or read.
struct XmlTreeSize {
    std::size_t elements = 0;
    std::size_t attributes = 0;
};
XmlTreeSize xmlTreeSize(const rapidxml::xml_node<>& element);

// Parses bytes into document, replacing what it held. The document keeps the bytes and
// parses them in place: bytes moved in and shared with nobody are not copied, shared ones
// are copied once. Text that is not well-formed XML, or beyond the limits, leaves the
// document empty, logs the complaint with `source` naming where the text came from, and
// returns false. Empty bytes give an empty document.
bool parseXmlBytes(QByteArray bytes, XmlDocument& document, const char* source = "XML text",
                   const XmlLimits& limits = {});

// Reads the file at path (local 8-bit encoding) and parses it as above. Returns false, with
// an empty document, when the file is missing, unreadable or empty, or not well-formed
// (only the last is logged: callers read optional files this way).
bool parseXmlFile(const std::string& path, XmlDocument& document);

// A large XML text read without holding its whole tree: the child elements of one element
// under the root (the section, such as a design's "entities") are its parts, parsed one at
// a time into one small tree; the rest of the text (the outline) is parsed as a whole.
// Building every part's tree at once would cost several times the text, in fresh memory.
// The parts and the outline hold exactly the elements that parsing the whole text gives.
class XmlPartedDocument {
public:
    // Told each part, as parsed while the text is checked; false refuses the text. The
    // part's names and values may run on past their sizes (they are not cut off by a NUL).
    using PartCheck = std::function<bool(const rapidxml::xml_node<>& part)>;

    XmlPartedDocument() = default;
    XmlPartedDocument(const XmlPartedDocument&) = delete;
    XmlPartedDocument& operator=(const XmlPartedDocument&) = delete;

    // Takes the bytes as parseXmlBytes does, with the same limits over the whole text; the
    // outline, whose tree is held whole, is held to outlineLimits as well. The section is the
    // first child element named `section` of the document's first node; without one there are
    // no parts. The outline is parsed, and every part on a copy and given to check: text that
    // parseXmlBytes would refuse is refused here (false, logged, the document empty) before
    // any part is handed out, and so is text beyond the outline's limits or refused by check.
    bool parse(QByteArray bytes, const char* section, const char* source, const XmlLimits& limits = {},
               const XmlLimits& outlineLimits = {}, const PartCheck& check = {});
    // Whether the last parse refused the text for holding more elements or attributes than
    // the limits (the whole text's or the outline's) take, which a sound text may: the
    // text is then too large to read, not damaged.
    bool holdsTooMuch() const { return m_holdsTooMuch; }

    // The root of the outline, where the section stands without its parts; null when empty.
    rapidxml::xml_node<>* root() const { return m_outline.root(); }
    std::size_t partCount() const { return m_parts.size(); }
    // The bytes of part i's text, from its start tag to its end.
    std::size_t partSize(std::size_t i) const { return m_parts[i].second - m_parts[i].first; }
    // Parses part i in place and returns its element, valid until the next part is parsed.
    // Each part once: parsing changes its text.
    rapidxml::xml_node<>* part(std::size_t i);

private:
    bool checkParts(const char* source, const PartCheck& check);
    void clear();

    XmlDocument m_outline;
    QByteArray m_text;
    // [begin, end) of each part in m_text.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_parts;
    rapidxml::xml_document<> m_part;
    bool m_holdsTooMuch = false;
};
