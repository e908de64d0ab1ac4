#include "foundation/Digest.h"

#include <gtest/gtest.h>

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(md5("").toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5("abc").size(), 16);
}

// Many messages digested together give each its own digest: every length around the block
// and padding edges, lanes ending at different blocks, and counts that leave lanes empty.
TEST(Md5, EachMessageOfABatchGetsItsOwnDigest)
{
    std::vector<QByteArray> messages;
    for (int size : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 70000}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + size * 7) & 0xff);
        messages.push_back(bytes);
    }
    messages.push_back(messages.back());
    for (std::size_t count : {std::size_t(1), std::size_t(2), std::size_t(9), messages.size()}) {
        std::vector<const QByteArray*> batch;
        for (std::size_t i = 0; i < count; ++i)
            batch.push_back(&messages[i]);
        const std::vector<QByteArray> digests = md5Each(batch);
        ASSERT_EQ(digests.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(digests[i], md5(messages[i])) << "message " << i << " of " << count;
    }
    EXPECT_EQ(md5Each({}).size(), 0u);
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
