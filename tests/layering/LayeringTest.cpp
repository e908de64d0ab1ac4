/*
 * Holds the real source tree, the build's link lists and its subsystem list against the layer
 * table, and tries the checking functions on small temporary trees with known answers. The real
 * inputs arrive through HOMEDESIGN_ macros, and a finding there means that the tree or the table
 * has to change. The trees of the second group hold only the few files a test writes, which works
 * because the checks skip absent folders and never open the headers that are included. Each test
 * builds its own input, so their order does not matter.
 */
#include "IncludeRules.h"

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    // Empty parts are dropped, so "a;;b;" gives a and b, and a trailing separator adds no nameless
    // entry.
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

TEST(Layering, ProductIncludesRunDownward)
{
    const std::vector<std::string> findings = checkIncludes(HOMEDESIGN_SOURCE_DIR);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST(Layering, EveryLayerTheTableNamesIsIncluded)
{
    const std::vector<std::string> findings = checkDeclaredLinksUsed(HOMEDESIGN_SOURCE_DIR);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST(Layering, LibrariesLinkTheTablesLayersAndTheComponentsTheyUse)
{
    std::map<std::string, std::vector<std::string>> links;
    std::ifstream in(HOMEDESIGN_LAYER_LINKS);
    ASSERT_TRUE(in) << HOMEDESIGN_LAYER_LINKS;
    std::string line;
    while (std::getline(in, line)) {
        // The first space ends the folder name and semicolons part its libraries: "ui web;widgets"
        // becomes links["ui"] = {"web", "widgets"}. A folder followed by a space and nothing more
        // gets an empty list, while a line without a space is passed over.
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            links[line.substr(0, space)] = split(line.substr(space + 1), ';');
    }
    // checkLinks() looks only at the entries it is given, so an empty map would yield no findings
    // and let the test pass without having compared a thing.
    ASSERT_TRUE(links.count("foundation")) << "the link lists were not written";
    const std::vector<std::string> findings = checkLinks(HOMEDESIGN_SOURCE_DIR, links);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST(Layering, TableIsOrderedAndNamesEverySubsystem)
{
    const std::vector<std::string> findings = checkTable(split(HOMEDESIGN_SUBSYSTEM_LIST, ','));
    EXPECT_TRUE(findings.empty()) << joined(findings);
    // Fails in both directions: spaceship has no line in the table, and the lines other than
    // foundation have no subsystem in this list.
    EXPECT_FALSE(checkTable({"foundation", "spaceship"}).empty());
    std::vector<std::string> withoutApp = split(HOMEDESIGN_SUBSYSTEM_LIST, ',');
    // split() leaves no empty parts, so this removes a real name, whose line in the table then has
    // no subsystem to match.
    withoutApp.pop_back();
    EXPECT_FALSE(checkTable(withoutApp).empty()) << "a line the build did not read";
}

// The checker itself, on small trees: a file holding one line below `root`.
void writeFile(const QTemporaryDir& root, const std::string& file, const std::string& line)
{
    const fs::path path = fs::path(root.path().toStdString()) / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#pragma once\n" << line << "\n";
}

TEST(LayeringRules, EachLayerMayUseOnlyWhatItStandsOn)
{
    struct Case {
        const char* file;
        const char* line;
        bool refused;
    };
    // Each file holds a single line, so the verdict hangs on that line alone. The refused ones
    // cover upward, sideways and climbing includes, engine headers and names beneath render/, the
    // assimp ban and lower layers that are not named. The accepted ones include near misses: a
    // bare file name, an engine math type, and an engine name that stands only in a comment.
    const Case cases[] = {
        {"document/walls/HomeWall.h", "#include \"plan2d/PlanStyle.h\"", true},
        {"foundation/Signal.h", "  #  include \"document/home/HomeDocument.h\"", true},
        {"document/walls/HomeWall.cpp", "#include \"../../plan2d/PlanStyle.h\"", true},
        {"plan2d/items/Item.cpp", "#include \"render/materials/RenderMaterialEngine.h\"", true}, // siblings
        {"render/Thing.cpp", "#include \"plan2d/PlanStyle.h\"", true},
        {"web/Panel.cpp", "#include \"ui/MainWindow.h\"", true},
        {"exchange/FbxReader.cpp", "#include <assimp/scene.h>", true},
        {"document/materials/M.h", "#include <OgreTexture.h>", true},
        {"foundation/F.h", "#include <OgreSceneManager.h>", true},
        {"document/materials/M.h", "Ogre::MaterialPtr preset;", true},
        // Lower, but not named on the including layer's line.
        {"document/walls/HomeWall.cpp", "#include \"platform/PrimaryDisplay.h\"", true},
        {"widgets/QVellSlider.cpp", "#include \"plan2d/tools/ToolTexts.h\"", true},
        {"web/Panel.cpp", "#include \"scene3d/scene/Q3dControlWidget.h\"", true},
        {"plan2d/tools/T.cpp", "#include \"document/walls/HomeWall.h\"", false},
        {"plan2d/tools/T.cpp", "#include \"foundation/Signal.h\"", false},
        {"document/walls/HomeWall.cpp", "#include \"WallLink.h\"", false},
        {"document/walls/HomeWall.h", "#include <OgreVector.h>", false},
        {"document/walls/HomeWall.h", "Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;", false},
        {"document/walls/HomeWall.h", "int x; // unlike Ogre::SceneNode", false},
        {"render/Engine.cpp", "#include <OgreTexture.h>", false},
        {"render/Engine.cpp", "Ogre::TexturePtr texture;", false},
        {"exchange/Fbx.cpp", "#include \"document/contents/HomeObject.h\"", false},
        {"ui/Panel.cpp", "#include \"scene3d/Scene.h\"", false},
        {"ui/Panel.cpp", "#include \"foundation/Signal.h\"", false},
        {"app/Main.cpp", "#include \"ui/MainWindow.h\"", false},
        {"tests/document/T.cpp", "#include \"ui/MainWindow.h\"", false}, // not a product folder
    };
    for (const Case& c : cases) {
        // A new directory for each case, removed at the end of the pass, keeps one case's file
        // from being counted in the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeFile(dir, c.file, c.line);
        const std::vector<std::string> findings = checkIncludes(dir.path().toStdString());
        // Only whether something was found is compared, not how many findings or which; the
        // wording has its own test.
        EXPECT_EQ(!findings.empty(), c.refused) << c.file << ": " << c.line << "\n" << joined(findings);
    }
}

TEST(LayeringRules, FindingNamesFileLineAndRule)
{
    QTemporaryDir dir;
    writeFile(dir, "document/walls/HomeWall.h", "#include \"plan2d/PlanStyle.h\"");
    const std::vector<std::string> findings = checkIncludes(dir.path().toStdString());
    // Stops the test here if the count is off, since findings[0] must exist below.
    ASSERT_EQ(findings.size(), 1u);
    // rfind() with position 0 matches only at the start, so this fixes the place, the layer and
    // the path and leaves the rest of the sentence free.
    EXPECT_EQ(findings[0].rfind("document/walls/HomeWall.h:2: document includes plan2d/PlanStyle.h", 0), 0u)
        << findings[0];
}

TEST(LayeringRules, EachLayerTheLineNamesMustBeIncluded)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    writeFile(dir, "plan2d/tools/T.cpp", "#include \"document/walls/HomeWall.h\"");
    const std::vector<std::string> findings = checkDeclaredLinksUsed(root);
    // plan2d's line names document and foundation, and only document is included so far. The other
    // layers have no folder here and are skipped, which leaves exactly one finding.
    ASSERT_EQ(findings.size(), 1u) << joined(findings);
    EXPECT_EQ(findings[0], "plan2d's line in the layer table names foundation, which no file of plan2d includes");

    // A file in another sub-folder, with angle brackets, is enough: the includes of a layer's
    // files are pooled, and both spellings count.
    writeFile(dir, "plan2d/items/I.h", "#include <foundation/Signal.h>");
    EXPECT_TRUE(checkDeclaredLinksUsed(root).empty()) << joined(checkDeclaredLinksUsed(root));
}

TEST(LayeringRules, LinkLineHoldsExactlyTheLayersOfTheTableLine)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    // A copy of the ui line in kLayers, to be changed together with it. A name added only there
    // would show up as an extra "does not link" finding in each case.
    const std::vector<std::string> uiLine = {"web", "widgets", "exchange", "scene3d", "render", "plan2d", "document", "foundation"};
    struct Case {
        const char* what;
        std::vector<std::string> removed, added;
        const char* finding; // null: none
    };
    const Case cases[] = {
        {"the line as it is, with other libraries", {}, {"Qt5::Widgets", "CURL::libcurl"}, nullptr},
        {"a layer of the line left out", {"plan2d"}, {}, "ui's line in the layer table names plan2d, which its library does not link"},
        {"a layer the line does not name", {}, {"platform"}, "ui links platform, which its line in the layer table does not name"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> libraries;
        for (const std::string& layer : uiLine)
            if (std::find(c.removed.begin(), c.removed.end(), layer) == c.removed.end())
                libraries.push_back(layer);
        // The order of the libraries is free, as the checker only searches the list. None of those
        // used here matches a pattern of kLinkedComponents, so the empty root is never searched
        // for headers.
        libraries.insert(libraries.end(), c.added.begin(), c.added.end());
        const std::vector<std::string> findings = checkLinks(root, {{"ui", libraries}});
        EXPECT_EQ(findings, c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{}) << c.what;
    }
}

TEST(LayeringRules, LinkingAnEngineComponentNeedsAUseOfIt)
{
    QTemporaryDir dir;
    writeFile(dir, "foundation/F.h", "#include <OgreVector.h>");
    writeFile(dir, "render/Overlays.cpp", "#include <Overlay/OgreOverlayManager.h>");
    const std::string root = dir.path().toStdString();
    // Adds the three layers of render's line, so that the layer comparison finds nothing and the
    // counts below come from the component rule alone.
    const auto render = [](std::vector<std::string> engine) {
        engine.insert(engine.end(), {"document", "platform", "foundation"});
        return engine;
    };
    EXPECT_EQ(checkLinks(root, {{"foundation", {"Qt5::Core", "PkgConfig::OGRE"}}}).size(), 0u);
    // The patterns must match the whole library name, so PkgConfig::OGRE by itself asks for no
    // overlay header. PkgConfig::OGRE_OVERLAY does, and OgreVector.h, the one include in
    // foundation, is none: one finding.
    EXPECT_EQ(checkLinks(root, {{"foundation", {"PkgConfig::OGRE", "PkgConfig::OGRE_OVERLAY"}}}).size(), 1u);
    EXPECT_EQ(checkLinks(root, {{"render", render({"PkgConfig::OGRE", "PkgConfig::OGRE_OVERLAY"})}}).size(), 0u);
    // No file in render includes an assimp header, so the link is reported whatever else the layer
    // includes.
    EXPECT_EQ(checkLinks(root, {{"render", render({"assimp::assimp"})}}).size(), 1u);
}

} // namespace
