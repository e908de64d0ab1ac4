/*
 * Feeds texture names through the resolver and checks the resource group and name it returns. A
 * known prefix is cut off and selects the group: "inner:sofa/leather.jpg" becomes
 * "sofa/leather.jpg" in General, while "embed:" leads to DocEmbed. Absolute paths, parent steps,
 * backslashes and control characters give no source at all.
 */
#include "document/materials/TextureName.h"

#include <gtest/gtest.h>

namespace {

// An empty group and name together mean that the text must resolve to nothing.
struct Case {
    const char* text;
    const char* group;
    const char* name;
};

TEST(TextureName, ResolvesByPrefix)
{
    const Case cases[] = {
        {"", "", ""},
        {"inner:white.png", "General", "white.png"},
        {"inner:sofa/leather.jpg", "General", "sofa/leather.jpg"},
        {"embed:900150983cd24fb0d6963f7d28e17f72.png", "DocEmbed", "900150983cd24fb0d6963f7d28e17f72.png"},
        // Prefixes are case-sensitive.
        {"INNER:white.png", "", ""},
        {"Embed:900150983cd24fb0d6963f7d28e17f72.png", "", ""},
        // A prefix alone names nothing the engine could look up.
        {"inner:", "", ""},
        {"embed:", "", ""},
        {"white.png", "", ""},
        {"file:white.png", "", ""},
        {" inner:white.png", "", ""},
        // Library names stay below the program's folders: the engine would follow these anywhere.
        {"inner:/etc/passwd.png", "", ""},
        {"inner:../../../../etc/passwd.png", "", ""},
        {"inner:sofa/../../white.png", "", ""},
        {"inner:C:/Windows/white.png", "", ""},
        {"inner:sofa\\..\\white.png", "", ""},
        {"inner:sofa/\nwhite.png", "", ""},
        {"inner:sofa..old/white.png", "General", "sofa..old/white.png"},
    };
    for (const Case& c : cases) {
        const TextureSource source = resolveTextureName(QString::fromUtf8(c.text));
        EXPECT_EQ(source.group, c.group) << c.text;
        EXPECT_EQ(source.name, c.name) << c.text;
        // isNone has to agree with the name: it is true exactly when the expected name is empty.
        EXPECT_EQ(source.isNone(), *c.name == '\0') << c.text;
    }
}

} // namespace
