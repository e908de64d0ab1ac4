/*
 * Runs a table of archive entry names through isValidEmbedEntryName, which must accept only the
 * exact lower-case folder, a digest and one short extension.
 */
#include "document/storage/EmbedEntryName.h"

#include <gtest/gtest.h>

namespace {
// 32 lower-case hex digits; the table also tries 31, 33 and upper-case ones, which must fail.
const QString Hex = "0123456789abcdef0123456789abcdef";
}

TEST(EmbedEntryName, AcceptsOnlyEmbedDigestDotExtension)
{
    // Letter case is free only in the extension. The longest one here has 17 letters and is
    // refused.
    const struct
    {
        QString name;
        bool valid;
    } cases[] = {
        {"embed/" + Hex + ".png", true},
        {"embed/" + Hex + ".PNG", true},
        {"embed/" + Hex + ".skeleton", true},
        {"embed/../x", false},
        {"embed/" + Hex + ".png/../../x", false},
        {"embed/../" + Hex + ".png", false},
        {"/embed/" + Hex + ".png", false},
        {"Embed/" + Hex + ".png", false},
        {"embed\\" + Hex + ".png", false},
        {"embed/" + Hex.toUpper() + ".png", false},
        {"embed/" + Hex.left(31) + ".png", false},
        {"embed/" + Hex + "0.png", false},
        {"embed/" + Hex, false},
        {"embed/" + Hex + ".", false},
        {"embed/" + Hex + ".tar.gz", false},
        {"embed/" + Hex + ".p g", false},
        {"embed/" + Hex + ".png\n", false},
        {"embed/" + Hex + ".abcdefghijklmnopq", false},
        {Hex + ".png", false},
        {"main.xml", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidEmbedEntryName(c.name), c.valid) << c.name.toStdString();
}
