#include "foundation/Conversions.h"
#include "foundation/UniqueNames.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST(ToQColor, ScalesEachChannelAndTruncates)
{
    const struct {
        Ogre::ColourValue in;
        QColor out;
    } cases[] = {
        {Ogre::ColourValue(1.0f, 0.5f, 0.0f, 1.0f), QColor(255, 127, 0, 255)},
        {Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f), QColor(0, 0, 0, 0)},
        {Ogre::ColourValue(0.999f, 0.2f, 0.7f, 0.5f), QColor(254, 51, 178, 127)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toQColor(c.in), c.out) << c.in.r << " " << c.in.g << " " << c.in.b << " " << c.in.a;
}

TEST(ToColourValue, DividesEachChannelBy255)
{
    const Ogre::ColourValue c = toColourValue(QColor(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(toColourValue(QColor(0, 0, 0, 128)).a, 128 / 255.0f);
}

TEST(Strings, LocalTextsKeepTheirCharacters)
{
    EXPECT_EQ(toLocal8String(QStringLiteral("data/style.css")), "data/style.css");
}

TEST(NewUuidString, HasBracesAndIsNewEachTime)
{
    const std::string a = newUuidString();
    EXPECT_EQ(a.size(), 38u);
    EXPECT_EQ(a.front(), '{');
    EXPECT_EQ(a.back(), '}');
    EXPECT_NE(a, newUuidString());
}

TEST(NextUniqueName, CountsUpByOne)
{
    const int first = std::stoi(nextUniqueName());
    EXPECT_GE(first, 0);
    EXPECT_EQ(nextUniqueName(), std::to_string(first + 1));
    EXPECT_EQ(nextUniqueName(), std::to_string(first + 2));
}

TEST(NextUniqueName, NeverRepeatsAcrossThreads)
{
    constexpr int threadCount = 4;
    constexpr int perThread = 2000;
    std::vector<std::vector<std::string>> names(threadCount);
    std::vector<std::thread> threads;
    for (auto& list : names)
        threads.emplace_back([&list] {
            for (int i = 0; i < perThread; ++i)
                list.push_back(nextUniqueName());
        });
    for (auto& t : threads)
        t.join();
    std::set<std::string> all;
    for (const auto& list : names)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), size_t(threadCount * perThread));
}
