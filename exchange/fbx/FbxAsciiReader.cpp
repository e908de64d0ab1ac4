// ASCII FBX: "Name: value, value, ... { children }", ';' comments to the end of the line,
// strings in double quotes, arrays as "*count { a: v, v, ... }". Numbers are read with
// std::from_chars, which ignores the process locale.
#include "exchange/fbx/FbxElement.h"

#include "exchange/fbx/MemoryBudget.h"

#include <charconv>
#include <cmath>
#include <string>

namespace fbx {

namespace {

// Key is a word with a colon directly after it, Data a word without one, String a quoted text. For
// these three the words are in m_text; the others leave m_text as it was.
enum class Token { End, Key, Data, String, Comma, Open, Close };

// Recursive descent over one cursor: readScope collects named elements, readElementBody their
// values, and the two call each other for nested braces. Both draw tokens from next(), which moves
// m_pos and replaces m_text, so a token's text has to be used before the next call. The cursor is
// not reset, so a reader serves one read().
class AsciiReader
{
public:
    AsciiReader(const char* data, std::size_t size, MemoryBudget& budget)
        : m_begin(data), m_pos(data), m_end(data + size), m_budget(budget)
    {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first name.
        // Offsets in messages still count it.
        if (size >= 3 && std::string_view(data, 3) == "\xEF\xBB\xBF")
            m_pos += 3;
    }

    Document read()
    {
        Document document;
        readScope(document.root, 0);
        const Element* header = document.root.child("FBXHeaderExtension");
        const Element* version = header ? header->child("FBXVersion") : nullptr;
        const Property* value = version ? version->integerAt(0) : nullptr;
        if (!value)
            throw FormatError("text file without an FBX version");
        // The range is tested before the cast so that the value fits an int: 7400 stays 7400,
        // while 100000 or a negative number becomes 0.
        document.version = value->integer >= 0 && value->integer < 100000 ? static_cast<int>(value->integer) : 0;
        return document;
    }

private:
    // Reads elements up to the closing brace (depth > 0) or the end of the text (depth 0).
    void readScope(Element& parent, int depth)
    {
        // Each level of braces is a level of recursion, so this limit also bounds the use of the
        // stack.
        if (depth > kMaxDepth)
            throw FormatError("elements nested deeper than " + std::to_string(kMaxDepth));
        for (;;) {
            const Token token = next();
            if (token == Token::End) {
                if (depth > 0)
                    throw FormatError("text ends inside an element");
                return;
            }
            if (token == Token::Close) {
                if (depth == 0)
                    throw FormatError("unbalanced closing brace at " + where());
                return;
            }
            if (token != Token::Key)
                throw FormatError("value without a name at " + where());
            Element& element = m_budget.append(parent.children);
            m_budget.charge(m_text.size(), 1);
            // The name has to be taken now, since reading the body replaces m_text.
            element.name.assign(m_text);
            readElementBody(element, depth);
        }
    }

    // Line ends do not matter here: values are collected until a brace, a key or the end of the
    // text. Commas are skipped without being required, so "1,,2" and "1 2" both give two values. A
    // child scope or an array ends the element.
    void readElementBody(Element& element, int depth)
    {
        for (;;) {
            const char* before = m_pos;
            const Token token = next();
            if (token == Token::Data || token == Token::String) {
                // Only an unquoted word can announce an array; the string "*3" in quotes stays a
                // string.
                if (token == Token::Data && !m_text.empty() && m_text.front() == '*') {
                    readArray(element, depth);
                    return;
                }
                scalar(token, m_budget.append(element.properties));
            } else if (token == Token::Comma) {
                continue;
            } else if (token == Token::Open) {
                readScope(element, depth + 1);
                return;
            } else {
                m_pos = before; // a key or brace that belongs to the enclosing scope
                return;
            }
        }
    }

    // Tries the narrowest reading first: 3 becomes 'L', 3.5 becomes 'D', T becomes 'S'. An integer
    // too large for 64 bits fails the first test and is kept as a real.
    void scalar(Token token, Property& property)
    {
        if (token == Token::String) {
            property.type = 'S';
            m_budget.charge(m_text.size(), 1);
            property.text.assign(m_text);
            return;
        }
        std::int64_t integer;
        double real;
        if (parseInteger(m_text, integer)) {
            property.type = 'L';
            property.integer = integer;
        } else if (parseReal(m_text, real)) {
            property.type = 'D';
            property.number = real;
        } else {
            // Bare words such as the T and Y flags.
            property.type = 'S';
            m_budget.charge(m_text.size(), 1);
            property.text.assign(m_text);
        }
    }

    // "*count { a: v, v, ... }": the values become one array property, integers while every
    // value is one, else reals. Its room is made at once for the count it declares, which the
    // rest of the text must be able to hold (a character and a comma a value).
    void readArray(Element& element, int depth)
    {
        std::int64_t count;
        if (!parseInteger(m_text.substr(1), count) || count < 0)
            throw FormatError("bad array length at " + where());
        // With 9 characters left at most 5 values fit, as in "1,2,3,4,5", and (9 + 1) / 2 = 5.
        // Testing this before the charge and the reserve keeps a short text from claiming a huge
        // array.
        if (static_cast<std::uint64_t>(count) > (static_cast<std::uint64_t>(m_end - m_pos) + 1) / 2)
            throw FormatError("array declares more values than the text holds at " + where());
        // The two calls run in this order, and m_text is compared only after the second has set
        // it. The array's brace is consumed here and not by readScope, so its level is checked
        // against kMaxDepth here too.
        if (next() != Token::Open || next() != Token::Key || m_text != "a" || depth + 1 > kMaxDepth)
            throw FormatError("malformed array at " + where());
        const std::size_t declared = static_cast<std::size_t>(count);
        m_budget.charge(declared, sizeof(std::int64_t));
        Property& property = m_budget.append(element.properties);
        property.type = 'l';
        property.integers.reserve(declared);
        std::size_t size = 0;
        for (;;) {
            const Token token = next();
            if (token == Token::Comma)
                continue;
            if (token == Token::Close)
                break;
            if (token != Token::Data)
                throw FormatError("malformed array at " + where());
            // Tested before the value is stored, so the arrays never outgrow the room reserved for
            // them.
            if (size == declared)
                throw FormatError("array holds more values than it declares at " + where());
            std::int64_t integer;
            double real;
            if (property.type == 'l' && parseInteger(m_text, integer)) {
                property.integers.push_back(integer);
            } else if (parseReal(m_text, real)) {
                // The first value that is not an integer moves the earlier ones over: 1, 2, 2.5
                // ends as the reals 1.0, 2.0, 2.5. The type stays 'd' from then on, so later
                // integers are read as reals. Swapping with an empty array gives the integers'
                // storage back, which clearing need not do.
                if (property.type == 'l') {
                    property.type = 'd';
                    property.reals.reserve(declared);
                    property.reals.assign(property.integers.begin(), property.integers.end());
                    IntegerArray().swap(property.integers);
                }
                property.reals.push_back(real);
            } else {
                throw FormatError("not a number in an array at " + where());
            }
            ++size;
        }
        if (size != declared)
            throw FormatError("array holds fewer values than it declares at " + where());
    }

    static bool parseInteger(std::string_view text, std::int64_t& value)
    {
        const char* first = text.data();
        if (!text.empty() && *first == '+')
            ++first;
        // from_chars takes no leading plus sign, hence the skip above. It also stops quietly at
        // the first character that does not fit, so the end is compared: "1.5" stops at the point
        // and is no integer.
        const auto result = std::from_chars(first, text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }

    bool parseReal(std::string_view text, double& value) const
    {
        const char* first = text.data();
        if (!text.empty() && *first == '+')
            ++first;
        const auto result = std::from_chars(first, text.data() + text.size(), value);
        // False means that the text is not a number and the caller may read it otherwise; a number
        // out of range, such as 1e999, throws instead. The error code is tested before value,
        // which from_chars leaves unset on failure. The words inf and nan parse as numbers and are
        // refused here as well.
        if (result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size())
            return false;
        if (result.ec != std::errc() || !std::isfinite(value))
            throw FormatError("a number that is not finite at " + where());
        return true;
    }

    Token next()
    {
        // Repeats because blanks and further comments can follow a comment. The line end that
        // closes a comment is left for the blank loop.
        for (;;) {
            while (m_pos < m_end && isBlank(*m_pos))
                ++m_pos;
            if (m_pos < m_end && *m_pos == ';') {
                while (m_pos < m_end && *m_pos != '\n')
                    ++m_pos;
                continue;
            }
            break;
        }
        if (m_pos == m_end)
            return Token::End;
        const char c = *m_pos;
        if (c == ',' || c == '{' || c == '}') {
            ++m_pos;
            return c == ',' ? Token::Comma : c == '{' ? Token::Open : Token::Close;
        }
        if (c == '"') {
            // Everything up to the next quote belongs to the string, line ends, semicolons and
            // braces included; a backslash has no special meaning. The quotes are left out of
            // m_text.
            const char* start = ++m_pos;
            while (m_pos < m_end && *m_pos != '"')
                ++m_pos;
            if (m_pos == m_end)
                throw FormatError("string without its closing quote");
            m_text = std::string_view(start, static_cast<std::size_t>(m_pos - start));
            ++m_pos;
            return Token::String;
        }
        const char* start = m_pos;
        while (m_pos < m_end && !isBlank(*m_pos) && *m_pos != ',' && *m_pos != '{' && *m_pos != '}' &&
               *m_pos != '"' && *m_pos != ':' && *m_pos != ';')
            ++m_pos;
        m_text = std::string_view(start, static_cast<std::size_t>(m_pos - start));
        // The colon is consumed with the word, so "Count:5" gives the key Count and then the data
        // 5.
        if (m_pos < m_end && *m_pos == ':') {
            ++m_pos;
            return Token::Key;
        }
        if (m_text.empty())
            throw FormatError("unexpected character at " + where());
        return Token::Data;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // By the time an error is raised the cursor has usually passed the offending token, so the
    // offset tends to point just behind it.
    std::string where() const { return "byte " + std::to_string(m_pos - m_begin); }

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    // A view into the input, not a copy; what is kept of it is charged to the budget and assigned
    // to the element or property.
    std::string_view m_text;
    MemoryBudget& m_budget;
};

} // namespace

Document readAsciiDocument(const char* data, std::size_t size, MemoryBudget& budget)
{
    return AsciiReader(data, size, budget).read();
}

} // namespace fbx
