#include "foundation/Digest.h"

#include <gtest/gtest.h>

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(md5("").toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5("abc").size(), 16);
}

namespace {
const QByteArray checkKey = QByteArray::fromHex("133457799BBCDFF1");
const QByteArray checkPlain = QByteArray::fromHex("0123456789ABCDEF");
const QByteArray checkCipher = QByteArray::fromHex("85E813540F0AB405");
} // namespace

TEST(Des, BlockMatchesTheCheckValueBothWays)
{
    EXPECT_EQ(desBlock(checkPlain, checkKey, true), checkCipher);
    EXPECT_EQ(desBlock(checkCipher, checkKey, false), checkPlain);
    EXPECT_EQ(desEcb(checkPlain, checkKey, true), checkCipher);
}

TEST(Des, BlockUsesOnlyTheFirstEightBytes)
{
    EXPECT_EQ(desBlock(checkPlain + "tail", checkKey + "more", true), checkCipher);
}

TEST(Des, ShortDataAndKeyCountMissingBytesAsZero)
{
    const QByteArray key = QByteArray::fromHex("1334");
    const QByteArray keyPadded = QByteArray::fromHex("1334000000000000");
    EXPECT_EQ(desBlock("abc", key, true), desBlock(QByteArray("abc").leftJustified(8, '\0'), keyPadded, true));
    EXPECT_EQ(desBlock("", "", true), desBlock(QByteArray(8, '\0'), QByteArray(8, '\0'), true));
}

TEST(Des, EcbPadsTheLastBlockAndDecipheringKeepsThePadding)
{
    const QByteArray nine("123456789");
    const QByteArray enciphered = desEcb(nine, checkKey, true);
    ASSERT_EQ(enciphered.size(), 16);
    EXPECT_EQ(enciphered.left(8), desBlock("12345678", checkKey, true));
    EXPECT_EQ(desEcb(enciphered, checkKey, false), nine + QByteArray(7, '\0'));
}

TEST(Des, EcbOfNothingIsNothing)
{
    EXPECT_TRUE(desEcb(QByteArray(), checkKey, true).isEmpty());
    EXPECT_TRUE(decodeShaderPack(QByteArray()).isEmpty());
}
