#include "document/home/FieldNameUses.h"

#include "foundation/ClassDefinition.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// A source file without its line comments, and where each of its lines begins.
struct Source {
    fs::path path;
    std::string text;
    std::vector<size_t> lineStarts;

    int lineAt(size_t offset) const
    {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
    }
    std::string line(int number) const
    {
        const size_t begin = lineStarts[number - 1];
        return text.substr(begin, text.find('\n', begin) - begin);
    }
};

std::string withoutLineComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (quoted && line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '\'')
            i += line[i + 1] == '\\' ? 3 : 2; // a character literal, '"' among them
        else if (!quoted && line[i] == '/' && line[i + 1] == '/')
            return line.substr(0, i);
    }
    return line;
}

Source readSource(const fs::path& path)
{
    Source source{path, {}, {}};
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        source.lineStarts.push_back(source.text.size());
        source.text += withoutLineComment(line) + "\n";
    }
    return source;
}

struct Found {
    size_t at = std::string::npos;
    std::string group; // the first group
    bool found() const { return at != std::string::npos; }
};

Found lastMatch(const std::string& text, size_t end, const std::regex& pattern)
{
    Found last;
    for (std::sregex_iterator it(text.begin(), text.begin() + end, pattern), done; it != done; ++it)
        last = {size_t(it->position(0)), (*it)[1]};
    return last;
}

// The class whose member function or body the offset stands in: found on the nearest line
// above that begins at the margin with a function head ("... Class::member(") or a class;
// empty for a free function.
std::string enclosingClass(const Source& source, size_t offset)
{
    static const std::regex member(R"(\b(\w+)::~?\w+\s*\()");
    static const std::regex classHead(R"(^(?:class|struct)\s+(\w+))");
    std::smatch match;
    for (int number = source.lineAt(offset); number >= 1; --number) {
        const std::string line = source.line(number);
        if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_'))
            continue;
        if (std::regex_search(line, match, classHead))
            return match[1];
        if (line.find('(') == std::string::npos || line.back() == ';')
            continue;
        return std::regex_search(line, match, member) ? match[1].str() : std::string();
    }
    return {};
}

std::string classOfVariable(const Source& source, size_t end, const std::string& name);

// A class definition taken from an object or named: "= *material->classDefinition()" or
// "= RenderMaterial::staticClassDefinition()".
std::string classOfDefinition(const Source& source, size_t declaration)
{
    static const std::regex named(R"(^[^;]*?=\s*(\w+)::staticClassDefinition\(\))");
    static const std::regex ofObject(R"(^[^;]*?=\s*\*?\s*(\w+)\s*(?:->|\.)\s*classDefinition\(\))");
    const std::string statement = source.text.substr(declaration, source.text.find(';', declaration) - declaration);
    std::smatch match;
    if (std::regex_search(statement, match, named))
        return match[1];
    if (std::regex_search(statement, match, ofObject))
        return classOfVariable(source, declaration, match[1]);
    return {};
}

// The class of a variable from its nearest declaration or assignment above `end`: "Type* name",
// "Type& name", "name = new Type", "name = static_cast<Type*>"; for a member ("m_name") from
// the header of the same name when the file does not declare it.
std::string classOfVariable(const Source& source, size_t end, const std::string& name)
{
    if (name == "this")
        return enclosingClass(source, end);
    const std::regex declared(R"(\b(\w+)\s*[*&]\s*)" + name + R"(\s*[=;,){])");
    const std::regex made(R"(\b)" + name + R"(\s*=\s*(?:new\s+|(?:static|dynamic)_cast<\s*)(\w+))");
    const Found declaration = lastMatch(source.text, end, declared);
    const Found assignment = lastMatch(source.text, end, made);
    if (assignment.found() && (!declaration.found() || assignment.at > declaration.at || declaration.group == "auto"))
        return assignment.group;
    if (declaration.found())
        return declaration.group == "ClassDefinitionBase" ? classOfDefinition(source, declaration.at)
                                                          : declaration.group;
    fs::path header = source.path;
    header.replace_extension(".h");
    if (name.rfind("m_", 0) == 0 && header != source.path && fs::exists(header)) {
        const Source declaring = readSource(header);
        return classOfVariable(declaring, declaring.text.size(), name);
    }
    return {};
}

// The calls that take a field name as their first argument, and those that take it after the
// object whose field it names.
const std::string kNameFirst = "setScalarField|setVector2Field|setVector3Field|findField|markGeometryField|"
                               "isGeometryField|emitFieldChanged";
const std::string kNameAfterObject = "record|recordWrite|PropertyModifyCommand";

// The class a call ending at the end of `head` is made on: the class it names, or its
// receiver's class ("this" for a call without one).
std::string classCalledOn(const Source& source, size_t at, const std::string& head)
{
    static const std::regex onClass(R"(\b(\w+)::staticClassDefinition\(\)\s*\.\s*findField\s*\(\s*"\w+"$)");
    static const std::regex afterObject(R"(\b(?:)" + kNameAfterObject + R"()\s*\(\s*(\w+)\s*,\s*"\w+"$)");
    static const std::regex onObject(R"(\b(\w+)\s*(?:->|\.)\s*(?:classDefinition\(\)\s*->\s*)?(?:)" + kNameFirst +
                                     R"()\s*\(\s*"\w+"$)");
    static const std::regex onThis(R"((?:^|[^\w>.:\s])\s*(?:classDefinition\(\)\s*->\s*)?(?:)" + kNameFirst +
                                   R"()\s*\(\s*"\w+"$)");
    std::smatch match;
    if (std::regex_search(head, match, onClass))
        return match[1];
    if (std::regex_search(head, match, afterObject) || std::regex_search(head, match, onObject))
        return classOfVariable(source, at, match[1]);
    if (std::regex_search(head, match, onThis))
        return enclosingClass(source, at);
    return {};
}

} // namespace

std::vector<std::string> checkFieldNameUses(const fs::path& root, const std::vector<std::string>& folders,
                                            const ClassDefinitionBase* (*definitionOf)(const std::string&))
{
    static const std::regex call(R"(\b()" + kNameFirst + "|" + kNameAfterObject + R"re()\s*\([^"()]*"(\w+)")re");
    std::vector<std::string> findings;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const Source source = readSource(file);
            const std::string& text = source.text;
            for (std::sregex_iterator it(text.begin(), text.end(), call), done; it != done; ++it) {
                const size_t at = size_t(it->position(0));
                const std::string name = (*it)[2];
                // From the start of the call's line, where its receiver stands, to the name.
                const size_t lineStart = source.lineStarts[source.lineAt(at) - 1];
                const std::string head = text.substr(lineStart, at + size_t(it->length(0)) - lineStart);
                const std::string className = classCalledOn(source, at, head);
                const std::string place = file.lexically_relative(root).generic_string() + ":" +
                                          std::to_string(source.lineAt(at)) + ": " + (*it)[1].str() + " \"" + name +
                                          "\"";
                const ClassDefinitionBase* definition = className.empty() ? nullptr : definitionOf(className);
                if (className.empty())
                    findings.push_back(place + ": the class it is made on is not found; make it on a variable "
                                               "declared with its class, or on the class itself");
                else if (!definition)
                    findings.push_back(place + ": " + className + " is no reflected class");
                else if (!definition->findField(name.c_str()))
                    findings.push_back(place + ": " + className + " declares no field \"" + name + "\"");
            }
        }
    }
    return findings;
}
