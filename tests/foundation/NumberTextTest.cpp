#include "foundation/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The general reader: the whole text as a double, narrowed for floats.
double generalDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

// Saved numbers take a shortcut; it must give exactly what the general reader gives, at
// every length of digits around the shortcut's limit, and leave every other form to it.
TEST(NumberText, PlainDecimalsReadExactlyAsTheGeneralReader)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-7, 5);
    char buffer[64];
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 ? -1 : 1);
        const int decimals = i % 17;
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        const std::string text = buffer;
        ASSERT_EQ(parseDouble(text.data(), text.size()), generalDouble(text)) << text;
        ASSERT_EQ(parseFloat(text.data(), text.size()), static_cast<float>(generalDouble(text))) << text;
    }
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"-0.000000000000", -0.0}, {"1.", 1.0},    {".5", 0.5},     {"00012.500000000000", 12.5},
        {"123456789012345", 123456789012345.0},   {"1234567890.1234567", 1234567890.1234567},
        {"+2.5", 2.5},            {"1e3", 1000.0}, {" 7.25 ", 7.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDouble(c.text, std::strlen(c.text)), c.value) << c.text;
        EXPECT_EQ(std::signbit(parseDouble(c.text, std::strlen(c.text))), std::signbit(c.value)) << c.text;
    }
    for (const char* bad : {"-", "1.2.3", "1-2", "--1", "", "."})
        EXPECT_EQ(parseDouble(bad, std::strlen(bad)), 0.0) << bad;
}

// The general reader takes "nan", "inf" and "infinity"; no stored number is one of them.
TEST(NumberText, NonFiniteTextIsNoNumber)
{
    for (const char* text : {"nan", "NaN", "-nan", "nan(123)", "inf", "+inf", "-INF", "infinity", " Infinity "}) {
        double d = 5;
        float f = 5;
        EXPECT_FALSE(parseDouble(text, std::strlen(text), d)) << text;
        EXPECT_FALSE(parseFloat(text, std::strlen(text), f)) << text;
        EXPECT_EQ(d, 5.0) << text;
        EXPECT_EQ(f, 5.0f) << text;
        EXPECT_EQ(parseDouble(text, std::strlen(text)), 0.0) << text;
        EXPECT_TRUE(isNonFiniteNumberText(text, std::strlen(text))) << text;
    }
    for (const char* text : {"1e308", "0", "nano", "infinite", "1e999", ""})
        EXPECT_FALSE(isNonFiniteNumberText(text, std::strlen(text))) << text;
}
