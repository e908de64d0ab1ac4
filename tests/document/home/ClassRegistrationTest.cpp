/*
 * Pins the reflected classes to a table of names, type numbers and kinds. One test walks the
 * global linked list of class definitions and compares its order with the table; the next looks
 * each entry up by name, creates an object and checks that it reports the same class. The last
 * test stands apart and covers the creator registry, which keeps one creator for a number.
 */
#include "foundation/ClassDefinition.h"
#include "foundation/EntityBase.h"
#include "foundation/EntityViewCreators.h"
#include "foundation/HomeEntityBase.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One expected entry: className() and typeId() of a created object must match the first two
// fields, and a cast to HomeEntityBase must succeed exactly when the third is true.
struct RegisteredClass {
    const char* name;
    int typeId;
    bool homeEntity; // derived from HomeEntityBase
};

// Every reflected class of the foundation, the document and the plan editor's neighbours,
// in the order of the global class list.
const RegisteredClass kClasses[] = {
    {"BezierCurveLine2d", 24, false},
    {"BezierCurvePoint2d", 25, false},
    {"ClassPropertyConfig", 30, false},
    {"PropertyConfig", 31, false},
    {"EnvReflectMaterial", 28, false},
    {"FbxObjectEntity", 26, false},
    {"HomeArea", 10, true},
    {"HomeAreaPoint", 11, true},
    {"HomeCeiling", 17, true},
    {"HomeCeilingRectangleShape", 18, false},
    {"HomeDecorateLine", 23, true},
    {"HomeDesignLayer", 16, true},
    {"HomeDocument", 0, false},
    {"HomeDoor", 2, true},
    {"HomeEnv", 13, true},
    {"HomeEnvCube", 27, true},
    {"HomeLampLight", 15, true},
    {"HomeObject", 4, true},
    {"HomePillar", 7, true},
    {"HomePointLight", 12, true},
    {"HomePowerBox", 19, true},
    {"HomePowerPanel", 21, true},
    {"HomeRule", 29, true},
    {"HomeText", 8, true},
    {"HomeWall", 1, true},
    {"WallLink", 6, false},
    {"HomeWindow", 3, true},
    {"SymbolDefine", 5, false},
    {"HomePowerLine", 20, true},
    {"HomeLinePoint", 22, true},
    {"TestPropEntity", 9, false},
    {"HelpPage", 34, false},
    {"RenderMaterial", 14, false},
    {"RenderSetting", 32, false},
    {"RequestResult", 33, false},
};

} // namespace

// The test program registers its own stand-in classes after these; they are left out.
TEST(ClassRegistrationTest, TheGlobalClassListHoldsEveryClassInItsOrder)
{
    std::vector<std::string> expected;
    for (const RegisteredClass& c : kClasses)
        expected.emplace_back(c.name);

    std::vector<std::string> listed;
    // Only names in the table are collected, but with repeats: a class missing, listed twice or
    // out of place makes the comparison below fail.
    for (ClassDefinitionBase* d = ClassDefinitionBase::firstClass(); d; d = d->next) {
        if (std::find(expected.begin(), expected.end(), d->name()) != expected.end())
            listed.emplace_back(d->name());
    }
    EXPECT_EQ(listed, expected);
    ASSERT_GE(listed.size(), 1u);
    // The walk skips unknown names, so this also makes sure that none of them stands ahead of the
    // first table entry.
    EXPECT_EQ(std::string(ClassDefinitionBase::firstClass()->name()), "BezierCurveLine2d");
}

TEST(ClassRegistrationTest, EveryClassIsFoundByNameAndCreatesItsOwnType)
{
    for (const RegisteredClass& c : kClasses) {
        SCOPED_TRACE(c.name);
        ClassDefinitionBase* definition = ClassDefinitionBase::findClass(c.name);
        ASSERT_NE(definition, nullptr);
        EntityBase* object = definition->create();
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->className(), c.name);
        EXPECT_EQ(object->typeId(), c.typeId);
        EXPECT_EQ(object->classDefinition(), definition);
        EXPECT_EQ(dynamic_cast<HomeEntityBase*>(object) != nullptr, c.homeEntity);
        // A room corner saves only its own fields.
        if (c.homeEntity && c.typeId != 11) {
            // The shared fields come first and in this order, ahead of the class's own.
            const auto& fields = definition->fields();
            ASSERT_GE(fields.size(), 3u);
            EXPECT_EQ(fields[0].name, "saveId");
            EXPECT_EQ(fields[1].name, "zOffset");
            EXPECT_EQ(fields[2].name, "layerId");
        }
        // create() hands over an object that the caller has to end.
        object->destroy();
    }
}

TEST(ClassRegistrationTest, ALaterRegistrationReplacesTheCreator)
{
    CreatorRegistry<std::function<int()>> registry;
    registry.registerCreator(7, [] { return 1; });
    registry.registerCreator(7, [] { return 2; });
    ASSERT_NE(registry.find(7), nullptr);
    // The second creator for 7 replaces the first, so the call gives 2 and the count stays 1; the
    // unknown 8 gives null.
    EXPECT_EQ((*registry.find(7))(), 2);
    EXPECT_EQ(registry.creators().size(), 1u);
    EXPECT_EQ(registry.find(8), nullptr);
}
