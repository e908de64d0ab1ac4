#include "IncludeRules.h"

#include "LayerTable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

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

// True when `folder` is not `layer` and does not stand on it.
bool isBeneathOrBeside(const std::string& folder, const char* layer)
{
    return folder != layer && layersBeneath(folder).count(layer) == 0;
}

bool ruleHoldsIn(const ForbiddenInclude& rule, const std::string& folder)
{
    return !rule.onlyBeneath || isBeneathOrBeside(folder, rule.onlyBeneath);
}

bool isSourceFile(const fs::path& path)
{
    static const std::set<std::string> endings{".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    return endings.count(path.extension().string()) != 0;
}

std::string firstComponent(const fs::path& path)
{
    return path.empty() ? std::string() : path.begin()->string();
}

// The layer an include names: by its first folder ("document/walls/HomeWall.h"), or, for a
// quoted path that climbs out of the including file's folder, by where it lands.
std::string includedLayer(const fs::path& root, const fs::path& file, const std::string& included, bool quoted)
{
    const fs::path path(included);
    if (findLayer(firstComponent(path)))
        return firstComponent(path);
    if (!quoted || included.find("..") == std::string::npos)
        return {};
    const fs::path landed = (file.parent_path() / path).lexically_normal().lexically_relative(root);
    const std::string layer = firstComponent(landed);
    return findLayer(layer) ? layer : std::string();
}

std::string place(const fs::path& root, const fs::path& file, int line)
{
    return file.lexically_relative(root).generic_string() + ":" + std::to_string(line);
}

std::string withoutLineComment(const std::string& line)
{
    const size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

void checkFile(const fs::path& root, const std::string& folder, const fs::path& file, std::vector<std::string>& findings)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"].*)");
    static const std::regex engineName(R"(\bOgre::(\w+))");
    static const std::regex engineValueType(kEngineValueTypes);
    const std::set<std::string> allowed = layersBeneath(folder);
    const bool knowsOnlyEngineMath = isBeneathOrBeside(folder, kEngineLayer);

    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_match(line, match, includeLine)) {
            const std::string included = match[2];
            const std::string layer = includedLayer(root, file, included, match[1] == "\"");
            if (!layer.empty() && layer != folder && allowed.count(layer) == 0)
                findings.push_back(place(root, file, number) + ": " + folder + " includes " + included +
                                   " of " + layer + ", a layer it does not stand on");
            for (const ForbiddenInclude& rule : kForbiddenIncludes) {
                if (!ruleHoldsIn(rule, folder) || !std::regex_match(included, std::regex(rule.header)))
                    continue;
                if (rule.unless && std::regex_match(included, std::regex(rule.unless)))
                    continue;
                findings.push_back(place(root, file, number) + ": " + folder + " includes " + included + ": " +
                                   rule.why);
            }
            continue;
        }
        if (!knowsOnlyEngineMath)
            continue;
        const std::string code = withoutLineComment(line);
        for (std::sregex_iterator it(code.begin(), code.end(), engineName), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (!std::regex_match(name, engineValueType))
                findings.push_back(place(root, file, number) + ": " + folder + " uses Ogre::" + name + ": " +
                                   kEngineOnlyAbove);
        }
    }
}

std::vector<fs::path> sourceFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && isSourceFile(entry.path()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool includesAny(const fs::path& folder, const std::regex& headers)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"].*)");
    for (const fs::path& file : sourceFiles(folder)) {
        std::ifstream in(file);
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_match(line, match, includeLine) && std::regex_match(match[1].str(), headers))
                return true;
    }
    return false;
}

} // namespace

std::vector<std::string> checkIncludes(const fs::path& root)
{
    std::vector<std::string> findings;
    for (const Layer& layer : kLayers)
        for (const fs::path& file : sourceFiles(root / layer.folder))
            checkFile(root, layer.folder, file, findings);
    return findings;
}

std::vector<std::string> checkLinks(const fs::path& root, const std::map<std::string, std::vector<std::string>>& links)
{
    std::vector<std::string> findings;
    for (const auto& [folder, libraries] : links) {
        for (const LinkedComponent& component : kLinkedComponents) {
            const std::regex library(component.library);
            const auto linked = std::find_if(libraries.begin(), libraries.end(),
                                             [&](const std::string& name) { return std::regex_match(name, library); });
            if (linked != libraries.end() && !includesAny(root / folder, std::regex(component.headers)))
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
        for (const char* lower : layer.beneath)
            if (earlier.count(lower) == 0)
                findings.push_back(std::string(layer.folder) + " stands on " + lower + ", which is no earlier layer");
        earlier.insert(layer.folder);
    }
    for (const std::string& subsystem : subsystems)
        if (!findLayer(subsystem))
            findings.push_back("the build's subsystem " + subsystem + " has no line in the layer table");
    return findings;
}
