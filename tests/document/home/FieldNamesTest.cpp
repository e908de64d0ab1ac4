/*
 * Runs checkFieldNameUses on the program's own source folders, then on small source files written
 * into temporary folders to test the checker itself. In both uses reflectedClass supplies the
 * class definitions, so the names found in the source text are compared with the fields that the
 * compiled classes declare. The run over the program must give no finding, while the small files
 * hold correct and misspelt names side by side. When an expectation on the findings fails, they
 * are printed through joined, or one by one, so the log names the place to correct.
 */
#include "document/home/FieldNameUses.h"
#include "layering/LayerTable.h"

#include "document/walls/WallAttachment.h"
#include "document/wiring/HomeAtWallObject.h"
#include "foundation/ClassDefinition.h"
#include "foundation/HomeEntityBase.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The registered classes, and the abstract ones whose fields their subclasses declare first.
const ClassDefinitionBase* reflectedClass(const std::string& name)
{
    using Declare = void (*)(ClassDefinitionBase&);
    // Built on the first call and kept for the rest of the process, because the function hands out
    // raw pointers into it. The definitions sit behind unique_ptr, so their addresses stay the
    // same when the map is returned from the lambda.
    static const auto bases = [] {
        std::map<std::string, std::unique_ptr<ExternalClassDefinition>> made;
        for (const auto& [className, declare] : {std::pair<const char*, Declare>{"HomeEntityBase", &HomeEntityBase::declareFields},
                                                 {"WallAttachment", &WallAttachment::declareFields},
                                                 {"HomeAtWallObject", &HomeAtWallObject::declareFields}}) {
            // Each declareFields fills a definition made under the base's own name, so a finding
            // in a member of WallAttachment is reported for WallAttachment and not for a subclass.
            auto definition = std::make_unique<ExternalClassDefinition>(className);
            declare(*definition);
            made.emplace(className, std::move(definition));
        }
        return made;
    }();
    // The registry is asked first; the definitions made here answer only for names it does not
    // know. A name known to neither gives null.
    if (const ClassDefinitionBase* registered = ClassDefinitionBase::findClass(name.c_str()))
        return registered;
    const auto found = bases.find(name);
    return found != bases.end() ? found->second.get() : nullptr;
}

// Takes the folders from the layer table, so a layer added to kLayers is checked without a change
// here.
std::vector<std::string> productFolders()
{
    std::vector<std::string> folders;
    for (const Layer& layer : kLayers)
        folders.push_back(layer.folder);
    return folders;
}

// Puts one finding on each line for the failure message; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Fails with the full list of findings, so several wrong names can be corrected after one run.
TEST(FieldNameUses, EveryNameTheProgramPassesIsAFieldOfItsClass)
{
    const std::vector<std::string> findings = checkFieldNameUses(HOMEDESIGN_SOURCE_DIR, productFolders(), reflectedClass);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

// The check itself, on one small source file per way of passing a name.
TEST(FieldNameUses, EachWayOfPassingANameIsCheckedAgainstItsClass)
{
    // `code` becomes the whole content of ui/Case.cpp, so line numbers in a finding count from its
    // first line.
    struct Case {
        const char* code;
        const char* finding; // what the one finding says; null: none
    };
    // In the second case the misspelt call stands on the third line of the text, after the
    // function head and the brace, hence "ui/Case.cpp:3". Other cases give just the telling part
    // of the message.
    const Case cases[] = {
        {"void HomeWall::setThickness(float t)\n{\n    setScalarField(\"thickness\", t);\n}", nullptr},
        {"void HomeWall::setThickness(float t)\n{\n    setScalarField(\"thicknes\", t);\n}",
         "ui/Case.cpp:3: setScalarField \"thicknes\": HomeWall declares no field \"thicknes\""},
        // Fields of an abstract base, from a member of the base.
        {"void WallAttachment::setSill(float y)\n{\n    setScalarField(\"vposition\", y);\n}", nullptr},
        {"void f(HomeDoor* door)\n{\n    door->setScalarField(\"doorKind\", 1);\n}",
         "HomeDoor declares no field \"doorKind\""},
        {"    edit<HomeText>(\"size\", [this](HomeText* text) {\n        record(text, \"fontSize\");", nullptr},
        {"    edit<HomeText>(\"size\", [this](HomeText* text) {\n        record(text, \"fontsize\");",
         "record \"fontsize\": HomeText declares no field \"fontsize\""},
        {"    RenderMaterial::staticClassDefinition().findField(\"colour\")->value<QColor>(glass) = c;",
         "RenderMaterial declares no field \"colour\""},
        {"    auto* cube = new HomeEnvCube;\n    cube->classDefinition()->findField(\"title\")->value<QString>(cube) = t;",
         "HomeEnvCube declares no field \"title\""},
        {"void read(RenderMaterial* material)\n{\n    const ClassDefinitionBase& definition = *material->classDefinition();\n"
         "    definition.findField(\"isSelfLuminus\")->value<bool>(material) = true;\n}",
         "RenderMaterial declares no field \"isSelfLuminus\""},
        {"void turn(HomeDocument* document)\n{\n    document->getEnv()->setVector3Field(\"directLightDir\", d, true);\n}",
         "the class it is made on is not found"},
        {"    // setScalarField(\"nothing\") in a comment\n", nullptr},
    };
    // A new folder for each case keeps the file of one case out of the findings of the next.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        fs::create_directories(root / "ui");
        std::ofstream(root / "ui" / "Case.cpp") << c.code << "\n";
        const std::vector<std::string> findings = checkFieldNameUses(root, {"ui"}, reflectedClass);
        if (!c.finding) {
            EXPECT_TRUE(findings.empty()) << c.code << "\n" << joined(findings);
            continue;
        }
        // Must stop the test on a wrong count, since findings[0] below does not exist in an empty
        // list.
        ASSERT_EQ(findings.size(), 1u) << c.code << "\n" << joined(findings);
        EXPECT_NE(findings[0].find(c.finding), std::string::npos) << findings[0];
    }
}

// A member's class comes from the header beside the file.
TEST(FieldNameUses, AMembersClassIsReadFromItsHeader)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "document");
    std::ofstream(root / "document" / "Move.h") << "class Move\n{\n    HomeEnvCube* m_cube;\n};\n";
    // The source file alone gives no type for m_cube. The misspelt field makes the checker name
    // the class it settled on, which shows that it read the declaration in Move.h.
    std::ofstream(root / "document" / "Move.cpp")
        << "void Move::to(const Ogre::Vector3& p)\n{\n    m_cube->setVector3Field(\"viewOfset\", p, false);\n}\n";
    const std::vector<std::string> findings = checkFieldNameUses(root, {"document"}, reflectedClass);
    ASSERT_EQ(findings.size(), 1u) << joined(findings);
    EXPECT_NE(findings[0].find("HomeEnvCube declares no field \"viewOfset\""), std::string::npos) << findings[0];
}

} // namespace
