#include "foundation/XmlFile.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// rapidxml descends one call per element level; text nested deeper than this is refused
// before parsing instead of running the stack out.
constexpr int kMaxElementDepth = 1000;

// Whether elements nest deeper than limit. Start tags add a level, end tags take one off;
// comments, CDATA sections, declarations and processing instructions are passed over.
// Exact for well-formed text; for other text the parser decides.
bool nestsDeeperThan(const std::vector<char>& text, int limit)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    auto startsWith = [&](const char* s) {
        const std::size_t n = std::strlen(s);
        return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
    };
    auto skipPast = [&](const char* terminator) {
        const char* found = std::search(p, end, terminator, terminator + std::strlen(terminator));
        p = found == end ? end : found + std::strlen(terminator);
    };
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
            // A start tag: quoted attribute values are passed over whole, so a '>' inside
            // one does not end the tag.
            for (++p; p < end && *p != '>';) {
                if (*p == '"' || *p == '\'') {
                    const void* close = std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1));
                    p = close ? static_cast<const char*>(close) + 1 : end;
                } else {
                    // Names and spaces between values are short: a plain loop beats a
                    // library call per run.
                    for (++p; p < end && *p != '>' && *p != '"' && *p != '\'';)
                        ++p;
                }
            }
            const bool empty = p < end && p[-1] == '/';
            if (!empty && ++depth > limit)
                return true;
            ++p;
        }
    }
    return false;
}

} // namespace

void XmlDocument::clear()
{
    doc.clear();
    text.clear();
}

bool parseXmlBytes(const QByteArray& bytes, XmlDocument& document, const char* source)
{
    document.clear();
    // Room for the closing null from the start: growing a large text would copy it twice.
    document.text.reserve(static_cast<std::size_t>(bytes.size()) + 1);
    document.text.assign(bytes.begin(), bytes.end());
    document.text.push_back('\0');
    if (nestsDeeperThan(document.text, kMaxElementDepth)) {
        writeLog("XML text in %s refused: elements nest deeper than %d levels", source, kMaxElementDepth);
        document.clear();
        return false;
    }
    try {
        document.doc.parse<kXmlParseFlags>(document.text.data());
    } catch (const rapidxml::parse_error& e) {
        const long offset = e.where<char>() - document.text.data();
        writeLog("XML parse error in %s at byte %ld: %s", source, offset, e.what());
        document.clear();
        return false;
    }
    return true;
}

bool parseXmlFile(const std::string& path, XmlDocument& document)
{
    const QByteArray bytes = readFileBytes(QString::fromLocal8Bit(path.c_str()));
    if (bytes.isEmpty()) {
        document.clear();
        return false;
    }
    return parseXmlBytes(bytes, document, path.c_str());
}
