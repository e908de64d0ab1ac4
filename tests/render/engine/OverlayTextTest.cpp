/*
 * Converts wide strings, one of them empty, and compares their UTF-8 bytes.
 */
#include "render/engine/OverlayText.h"

#include <gtest/gtest.h>

TEST(ToUTFString, WideTextKeepsItsCharacters)
{
    EXPECT_EQ(toUTFString(L"环境反射 1").asUTF8(), std::string("环境反射 1"));
    EXPECT_EQ(toUTFString(L"").asUTF8(), std::string());
}
