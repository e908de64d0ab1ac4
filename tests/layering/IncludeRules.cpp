/*
 * Reads source trees as plain text and reports, one string per breach, where includes, engine
 * names and library links depart from the layer table; an empty result means the table is kept.
 * Regular expressions look at single lines without a preprocessor, so an include in a disabled #if
 * block counts too. The include checks go from a folder's sorted files through the line reader to
 * the table, while the link check opens files only to look for component headers. Nothing but
 * constant tables and patterns outlives a call, so the checks may run in any order.
 */
#include "IncludeRules.h"

#include "LayerTable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The pointer leads into kLayers itself and stays valid as long as that table. Null means "no
// product layer", and the callers use that to pass over names such as Qt5::Core.
const Layer* findLayer(const std::string& folder)
{
    for (const Layer& layer : kLayers)
        if (folder == layer.folder)
            return &layer;
    return nullptr;
}

// Every layer that `folder` stands on, directly or through others.
std::set<std::string> layersBeneath(const std::string& folder)
{
    std::set<std::string> found;
    // `open` holds the folders still to be expanded and `found` doubles as the visited set, so the
    // loop ends even if the table held a cycle. For plan2d, document and foundation are found
    // first; document then adds only foundation again, which is not reopened.
    std::vector<std::string> open{folder};
    while (!open.empty()) {
        const Layer* layer = findLayer(open.back());
        open.pop_back();
        if (!layer)
            continue;
        for (const char* lower : layer->beneath)
            if (found.insert(lower).second)
                open.push_back(lower);
    }
    return found;
}

// True when the layer's line names `other`.
bool names(const Layer& layer, const std::string& other)
{
    return std::any_of(layer.beneath.begin(), layer.beneath.end(), [&](const char* name) { return other == name; });
}

// True when `folder` is not `layer` and does not stand on it.
bool isBeneathOrBeside(const std::string& folder, const char* layer)
{
    // Against render this holds for web, whose lower layers never reach it, and fails for render
    // itself and for exchange, which names it.
    return folder != layer && layersBeneath(folder).count(layer) == 0;
}

bool ruleHoldsIn(const ForbiddenInclude& rule, const std::string& folder)
{
    // The null test has to come first: a null `onlyBeneath` means the rule holds everywhere, and
    // it must not reach the string comparisons.
    return !rule.onlyBeneath || isBeneathOrBeside(folder, rule.onlyBeneath);
}

bool isSourceFile(const fs::path& path)
{
    static const std::set<std::string> endings{".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    return endings.count(path.extension().string()) != 0;
}

std::string firstComponent(const fs::path& path)
{
    // Dereferencing begin() of an empty path is undefined, hence the test.
    return path.empty() ? std::string() : path.begin()->string();
}

// The layer an include names: by its first folder ("document/walls/HomeWall.h"), or, for a
// quoted path that climbs out of the including file's folder, by where it lands.
std::string includedLayer(const fs::path& root, const fs::path& file, const std::string& included, bool quoted)
{
    const fs::path path(included);
    if (findLayer(firstComponent(path)))
        return firstComponent(path);
    // A quoted name without "..", such as "WallLink.h", stays unassigned and so is never held
    // against the layer table.
    if (!quoted || included.find("..") == std::string::npos)
        return {};
    // Works on the text of the paths alone, so the target need not exist, but `root` must be
    // spelled as in `file`. From document/walls/HomeWall.cpp, "../../plan2d/PlanStyle.h" becomes
    // plan2d/PlanStyle.h below the root, which gives plan2d.
    const fs::path landed = (file.parent_path() / path).lexically_normal().lexically_relative(root);
    const std::string layer = firstComponent(landed);
    return findLayer(layer) ? layer : std::string();
}

std::string place(const fs::path& root, const fs::path& file, int line)
{
    // generic_string() writes forward slashes on each platform, so findings read the same
    // everywhere.
    return file.lexically_relative(root).generic_string() + ":" + std::to_string(line);
}

std::string withoutLineComment(const std::string& line)
{
    const size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

struct Include {
    int line;
    std::string path; // as written between the quotes or brackets
    std::string layer; // the product layer it names, or empty
};

// The includes of one file, and through `visitLine` every other line with its number.
template <class Visit>
std::vector<Include> readIncludes(const fs::path& root, const fs::path& file, Visit visitLine)
{
    // Group 1 is the opening quote or bracket, which decides whether the path may be resolved
    // against the file's folder; group 2 is the path. The trailing .* is needed because
    // regex_match must cover the whole line.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"].*)");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_match(line, match, includeLine))
            includes.push_back({number, match[2], includedLayer(root, file, match[2], match[1] == "\"")});
        else
            visitLine(number, line);
    }
    return includes;
}

std::vector<Include> readIncludes(const fs::path& root, const fs::path& file)
{
    return readIncludes(root, file, [](int, const std::string&) {});
}

void checkFile(const fs::path& root, const Layer& layer, const fs::path& file, std::vector<std::string>& findings)
{
    static const std::regex engineName(R"(\bOgre::(\w+))");
    static const std::regex engineValueType(kEngineValueTypes);
    const std::string folder = layer.folder;
    const bool knowsOnlyEngineMath = isBeneathOrBeside(folder, kEngineLayer);

    // The visitor runs while the file is being read, so a file's engine-name findings come before
    // its include findings.
    const std::vector<Include> includes = readIncludes(root, file, [&](int number, const std::string& line) {
        if (!knowsOnlyEngineMath)
            return;
        const std::string code = withoutLineComment(line);
        // The iterator points into `code`, which therefore has to be a named variable that
        // outlives the loop. Ogre::Quaternion::IDENTITY yields "Quaternion" and passes;
        // Ogre::MaterialPtr yields "MaterialPtr" and is reported.
        for (std::sregex_iterator it(code.begin(), code.end(), engineName), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (!std::regex_match(name, engineValueType))
                findings.push_back(place(root, file, number) + ": " + folder + " uses Ogre::" + name + ": " +
                                   kEngineOnlyAbove);
        }
    });
    for (const Include& include : includes) {
        // Compares with the names on the layer's own line, not with layersBeneath(): exchange may
        // not include platform, although it stands on it through render.
        if (!include.layer.empty() && include.layer != folder && !names(layer, include.layer))
            findings.push_back(place(root, file, include.line) + ": " + folder + " includes " + include.path +
                               " of " + include.layer + ", which its line in the layer table does not name");
        // Independent of the check above, so one include can give several findings. In document,
        // OgreVector.h matches "Ogre.*" but is let through by `unless`; OgreTexture.h is not.
        for (const ForbiddenInclude& rule : kForbiddenIncludes) {
            if (!ruleHoldsIn(rule, folder) || !std::regex_match(include.path, std::regex(rule.header)))
                continue;
            if (rule.unless && std::regex_match(include.path, std::regex(rule.unless)))
                continue;
            findings.push_back(place(root, file, include.line) + ": " + folder + " includes " + include.path + ": " +
                               rule.why);
        }
    }
}

std::vector<fs::path> sourceFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    // A folder that does not exist yields no files; the directory iterator would throw on it.
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && isSourceFile(entry.path()))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of findings stable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

bool includesAny(const fs::path& root, const fs::path& folder, const std::regex& headers)
{
    for (const fs::path& file : sourceFiles(folder))
        for (const Include& include : readIncludes(root, file))
            if (std::regex_match(include.path, headers))
                return true;
    return false;
}

} // namespace

std::vector<std::string> checkIncludes(const fs::path& root)
{
    std::vector<std::string> findings;
    for (const Layer& layer : kLayers)
        for (const fs::path& file : sourceFiles(root / layer.folder))
            checkFile(root, layer, file, findings);
    return findings;
}

std::vector<std::string> checkDeclaredLinksUsed(const fs::path& root)
{
    std::vector<std::string> findings;
    for (const Layer& layer : kLayers) {
        const std::vector<fs::path> files = sourceFiles(root / layer.folder);
        // Without this, a layer that has no sources yet would be reported for each name on its
        // line.
        if (files.empty())
            continue;
        // Also collects the layer itself and the empty string of unassigned includes; neither
        // matters, as only names from `beneath` are looked up.
        std::set<std::string> used;
        for (const fs::path& file : files)
            for (const Include& include : readIncludes(root, file))
                used.insert(include.layer);
        for (const char* lower : layer.beneath)
            if (used.count(lower) == 0)
                findings.push_back(std::string(layer.folder) + "'s line in the layer table names " + lower +
                                   ", which no file of " + layer.folder + " includes");
    }
    return findings;
}

std::vector<std::string> checkLinks(const fs::path& root, const std::map<std::string, std::vector<std::string>>& links)
{
    std::vector<std::string> findings;
    for (const auto& [folder, libraries] : links) {
        // A folder without a line in the table skips the layer comparison but still goes through
        // the component check below.
        if (const Layer* layer = findLayer(folder)) {
            for (const std::string& library : libraries)
                if (findLayer(library) && !names(*layer, library))
                    findings.push_back(folder + " links " + library + ", which its line in the layer table does not name");
            for (const char* lower : layer->beneath)
                if (std::find(libraries.begin(), libraries.end(), lower) == libraries.end())
                    findings.push_back(folder + "'s line in the layer table names " + lower +
                                       ", which its library does not link");
        }
        for (const LinkedComponent& component : kLinkedComponents) {
            const std::regex library(component.library);
            const auto linked = std::find_if(libraries.begin(), libraries.end(),
                                             [&](const std::string& name) { return std::regex_match(name, library); });
            // Only the first library that matches is named, so a folder gets at most one finding
            // per component.
            if (linked != libraries.end() && !includesAny(root, root / folder, std::regex(component.headers)))
                findings.push_back(folder + " links " + *linked + " but includes none of its headers");
        }
    }
    return findings;
}

std::vector<std::string> checkTable(const std::vector<std::string>& subsystems)
{
    std::vector<std::string> findings;
    std::set<std::string> earlier;
    for (const Layer& layer : kLayers) {
        // The layer joins `earlier` only after its own names are checked, so one that names itself
        // is reported. Since names must point to earlier lines, a table that passes has no cycles.
        for (const char* lower : layer.beneath)
            if (earlier.count(lower) == 0)
                findings.push_back(std::string(layer.folder) + " stands on " + lower + ", which is no earlier layer");
        earlier.insert(layer.folder);
        if (std::find(subsystems.begin(), subsystems.end(), layer.folder) == subsystems.end())
            findings.push_back(std::string("the layer table's line ") + layer.folder + " is no subsystem of the build");
    }
    for (const std::string& subsystem : subsystems)
        if (!findLayer(subsystem))
            findings.push_back("the build's subsystem " + subsystem + " has no line in the layer table");
    return findings;
}
