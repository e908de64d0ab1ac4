// Within one layer, its sub-folders stand on each other in one direction too: a sub-folder
// that includes another is never included back by it, directly or through others.

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Layers whose sub-folders still include each other: the document's home/ registers the
// entities of the other folders, whose entities reach the home's interfaces.
const std::set<std::string> kKnottedLayers = {"document"};

// For each pair of sub-folders of a layer, the first include of the second by the first.
using SubfolderUses = std::map<std::pair<std::string, std::string>, std::string>;

// The sub-folder of `layer` a path relative to the root lies in, or empty.
std::string subfolderOf(const fs::path& path, const std::string& layer)
{
    // The steps depend on their order: the first component must be the layer, and only then does
    // `part` move on. "render/a/A.cpp" gives "a" for render and nothing for scene3d.
    auto part = path.begin();
    if (part == path.end() || *part != layer || ++part == path.end())
        return {};
    const std::string sub = part->string();
    // When nothing follows, the component is the file itself, as in "render/Top.h", and the file
    // belongs to no sub-folder. Deeper folders count towards the first one: "render/a/x/Y.h" lies
    // in "a".
    return ++part == path.end() ? std::string() : sub;
}

SubfolderUses subfolderUses(const fs::path& root, const std::string& layer)
{
    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string,
    // hence the `re` delimiter. Only quoted includes are matched; angle brackets are passed over.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)".*)re");
    SubfolderUses uses;
    if (!fs::is_directory(root / layer))
        return uses;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / layer)) {
        const std::string ending = entry.path().extension().string();
        if (!entry.is_regular_file() || (ending != ".h" && ending != ".cpp"))
            continue;
        // Made relative to the root so that its first component is the layer, as subfolderOf()
        // expects; the same text later names the place in the finding.
        const fs::path file = entry.path().lexically_relative(root);
        const std::string from = subfolderOf(file, layer);
        if (from.empty())
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!std::regex_match(line, match, includeLine))
                continue;
            fs::path included(match[1].str());
            // A path without ".." is read as relative to the root, so a bare "Scene.h" belongs to
            // no sub-folder and is ignored. From render/b/B.cpp, "../a/A.h" becomes
            // render/b/../a/A.h, then render/a/A.h, and so counts as a use of "a".
            if (match[1].str().find("..") != std::string::npos)
                included = (file.parent_path() / included).lexically_normal();
            const std::string to = subfolderOf(included, layer);
            // emplace() leaves an existing entry alone, so further includes between the same two
            // sub-folders add nothing, and a pair yields at most one finding. Includes within one
            // sub-folder are no use of another.
            if (!to.empty() && to != from)
                uses.emplace(std::make_pair(from, to), file.generic_string() + ":" + std::to_string(number) +
                                                           " includes " + included.generic_string());
        }
    }
    return uses;
}

// One finding for every include that closes a cycle of sub-folders.
std::vector<std::string> subfolderCycles(const fs::path& root, const std::vector<std::string>& layers)
{
    std::vector<std::string> findings;
    for (const std::string& layer : layers) {
        const SubfolderUses uses = subfolderUses(root, layer);
        // Starts as the direct uses and grows until it holds each pair in which the first
        // sub-folder reaches the second, directly or through others.
        std::set<std::pair<std::string, std::string>> reaches;
        std::set<std::string> subfolders;
        for (const auto& [pair, place] : uses) {
            reaches.insert(pair);
            subfolders.insert(pair.first);
            subfolders.insert(pair.second);
        }
        // `via` has to be the outermost loop: once its pass is done, the paths that run through
        // the sub-folders handled so far are known. For a to b, b to c and c to a, via a adds c to
        // b, via b adds a to c, and via c adds b to a. With `via` innermost, longer chains could
        // be missed.
        for (const std::string& via : subfolders)
            for (const std::string& from : subfolders)
                for (const std::string& to : subfolders)
                    if (reaches.count({from, via}) && reaches.count({via, to}))
                        reaches.insert({from, to});
        // Goes over the direct uses, not over `reaches`, because only those have a file and line
        // to point at. In the ring of three above, each of the three includes has a way back, so
        // there are three findings.
        for (const auto& [pair, place] : uses)
            if (reaches.count({pair.second, pair.first}))
                findings.push_back(place + ", but " + layer + "/" + pair.second + " stands on " + layer + "/" +
                                   pair.first);
    }
    return findings;
}

std::vector<std::string> productLayers()
{
    std::vector<std::string> layers;
    std::stringstream list(HOMEDESIGN_SUBSYSTEM_LIST);
    std::string layer;
    while (std::getline(list, layer, ','))
        if (!layer.empty() && kKnottedLayers.count(layer) == 0)
            layers.push_back(layer);
    return layers;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(Layering, SubfoldersOfALayerIncludeEachOtherOneWayOnly)
{
    const std::vector<std::string> layers = productLayers();
    // An empty or wrongly split list would leave nothing to search and the test would pass; a
    // layer known to be in the table shows that the list was read.
    ASSERT_NE(std::find(layers.begin(), layers.end(), "scene3d"), layers.end());
    const std::vector<std::string> findings = subfolderCycles(HOMEDESIGN_SOURCE_DIR, layers);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

void writeFile(const QTemporaryDir& root, const std::string& file, const std::string& text)
{
    const fs::path path = fs::path(root.path().toStdString()) / file;
    fs::create_directories(path.parent_path());
    // Writes the text as given, without a line of its own, so line numbers in findings count from
    // the start of `text`.
    std::ofstream(path) << text;
}

TEST(LayeringRules, SubfolderCycleIsFound)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        // Counts the includes that lie on a cycle, not the cycles: two folders that include each
        // other give 2.
        size_t findings;
    };
    // The last two expect 0 although files include each other. Each layer is examined by itself,
    // so a loop between render and scene3d is not seen here, and files directly in a layer's
    // folder belong to no sub-folder. In the first, the include of scene/ by its own file is no
    // use either.
    const Case cases[] = {
        {"one way", {{"scene3d/tools/Tool.cpp", "#include \"scene3d/scene/Scene.h\"\n"},
                     {"scene3d/scene/Scene.cpp", "#include \"scene3d/scene/Scene.h\"\n"}}, 0},
        {"each other", {{"scene3d/tools/Tool.cpp", "#include \"scene3d/scene/Scene.h\"\n"},
                        {"scene3d/scene/Scene.cpp", "#include \"scene3d/tools/Tool.h\"\n"}}, 2},
        {"through a third", {{"render/a/A.cpp", "#include \"render/b/B.h\"\n"},
                             {"render/b/B.h", "#include \"render/c/C.h\"\n"},
                             {"render/c/C.cpp", "// a comment\n  #  include \"render/a/A.h\"\n"}}, 3},
        {"climbing out", {{"render/a/A.cpp", "#include \"render/b/B.h\"\n"},
                          {"render/b/B.cpp", "#include \"../a/A.h\"\n"}}, 2},
        {"other layers", {{"render/a/A.cpp", "#include \"scene3d/b/B.h\"\n"},
                          {"scene3d/b/B.cpp", "#include \"render/a/A.h\"\n"}}, 0},
        {"top-level files", {{"render/a/A.cpp", "#include \"render/Top.h\"\n"},
                             {"render/Top.cpp", "#include \"render/a/A.h\"\n"}}, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const auto& [file, text] : c.files)
            writeFile(dir, file, text);
        // Both layers are searched in each case, and one without a folder in the tree adds
        // nothing.
        const std::vector<std::string> findings = subfolderCycles(dir.path().toStdString(), {"scene3d", "render"});
        EXPECT_EQ(findings.size(), c.findings) << c.name << "\n" << joined(findings);
    }
}

TEST(LayeringRules, SubfolderCycleFindingNamesTheIncludeAndTheWayBack)
{
    QTemporaryDir dir;
    writeFile(dir, "render/engine/Engine.cpp", "#include \"render/scene/Globals.h\"\n");
    writeFile(dir, "render/scene/Globals.cpp", "#pragma once\n#include \"render/engine/Engine.h\"\n");
    const std::vector<std::string> findings = subfolderCycles(dir.path().toStdString(), {"render"});
    // Both includes are on the cycle, so each is reported once; the count is asserted first
    // because findings[1] is read next.
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[1], "render/scene/Globals.cpp:2 includes render/engine/Engine.h, but render/engine stands "
                           "on render/scene");
}

} // namespace
