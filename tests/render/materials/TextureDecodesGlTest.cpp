// The design's pictures are decoded on worker threads and their textures made when they
// arrive: one decode and one texture per picture however many materials name it, at most
// 2048 pixels a side, and nothing made for a design that closed meanwhile or an engine that
// ended.
#include "render/GlEngineFixture.h"
#include "support/QuarteredPicture.h"

#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "foundation/PictureSize.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/materials/RenderMaterialEngine.h"
#include "render/materials/TextureDecodes.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>
#include <QCoreApplication>

namespace {

class TextureDecodesGlTest : public GlEngineFixture {
protected:
    void SetUp() override
    {
        GlEngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        mirror = std::make_unique<DocEmbedMirror>();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(appFilePath("/engine/material/textures").toStdString(), "FileSystem", "General");
        mirror->follow();
        groups.initialiseAllResourceGroups();
        decodes = std::make_unique<TextureDecodes>();
        TextureDecodes::arrived().connect([this](const QString& texture) { arrivals.push_back(texture); });
    }
    void TearDown() override
    {
        TextureDecodes::arrived().disconnectAll();
        decodes.reset();
        EmbedFileManager::instance().clear();
        mirror.reset();
        GlEngineFixture::TearDown();
    }
    static QString embedded(const QByteArray& bytes, const char* extension = "png")
    {
        return "embed:" + EmbedFileManager::instance().addFile(bytes, extension);
    }
    static bool made(const QString& texture)
    {
        return Ogre::TextureManager::getSingleton().resourceExists(texture.mid(6).toStdString(), "DocEmbed");
    }

    std::unique_ptr<DocEmbedMirror> mirror;
    std::unique_ptr<TextureDecodes> decodes;
    std::vector<QString> arrivals;
};

} // namespace

TEST_F(TextureDecodesGlTest, APictureIsDecodedOnceAtTheTexturesSizeAndSharedByEveryName)
{
    const QString wide = embedded(quarteredPng(4096, 1024));
    // A header of a picture within the limits on pixels that are not a picture.
    QByteArray damaged = quarteredPng(64, 64);
    damaged.replace(damaged.indexOf("IDAT") + 4, 8, QByteArray(8, '\x55'));
    const QString broken = embedded(damaged);

    for (int asked = 0; asked < 3; ++asked) {
        EXPECT_FALSE(loadEngineTexture(wide));
        EXPECT_FALSE(loadEngineTexture(broken));
    }
    EXPECT_TRUE(engineTextureDecoding(wide));
    EXPECT_TRUE(arrivals.empty()) << "made before the event loop ran";
    decodes->finish();
    EXPECT_EQ(decodes->decodesDelivered(), 2u);
    // The damaged one is refused once and not decoded again.
    EXPECT_EQ(arrivals, std::vector<QString>{wide});
    EXPECT_FALSE(loadEngineTexture(broken));
    EXPECT_FALSE(engineTextureDecoding(broken));

    const Ogre::TexturePtr texture = loadEngineTexture(wide);
    ASSERT_TRUE(texture);
    EXPECT_EQ(loadEngineTexture(wide), texture);
    EXPECT_FALSE(engineTextureDecoding(wide));
    EXPECT_EQ(texture->getWidth(), 2048u);
    EXPECT_EQ(texture->getHeight(), 512u);
    EXPECT_GT(texture->getNumMipmaps(), 0u);
    // The picture's quarters, where they were, from the texture itself.
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, texture->getWidth(), texture->getHeight());
    texture->getBuffer()->blitToMemory(shown.getPixelBox());
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const Ogre::ColourValue colour = shown.getColourAt(512 + 1024 * column, 128 + 256 * row, 0);
            const QColor expected = kPictureQuarters[row][column];
            EXPECT_NEAR(colour.r, expected.redF(), 0.02) << row << column;
            EXPECT_NEAR(colour.g, expected.greenF(), 0.02) << row << column;
            EXPECT_NEAR(colour.b, expected.blueF(), 0.02) << row << column;
        }
    }
    decodes->finish();
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(decodes->decodesDelivered(), 2u);
}

// A design closed (its files cleared) while its picture was decoding gets no texture of it;
// a design opened after it that holds the same picture gets it from that same decode.
TEST_F(TextureDecodesGlTest, APictureArrivingAfterItsDesignClosedMakesNoTexture)
{
    const QByteArray bytes = quarteredPng(512, 512);
    const QString picture = embedded(bytes);
    EXPECT_FALSE(loadEngineTexture(picture));
    EmbedFileManager::instance().clear();
    decodes->finish();
    EXPECT_FALSE(made(picture));
    EXPECT_TRUE(arrivals.empty());

    const QString again = embedded(bytes);
    ASSERT_EQ(again, picture);
    EXPECT_FALSE(loadEngineTexture(picture));
    EmbedFileManager::instance().clear();
    EXPECT_EQ(embedded(bytes), picture);
    decodes->finish();
    EXPECT_TRUE(made(picture));
    EXPECT_EQ(arrivals, std::vector<QString>{picture});
    // Closing lets its texture go from the manager.
    EmbedFileManager::instance().clear();
    EXPECT_FALSE(made(picture));
}

// An engine that ends while pictures decode waits for those running, drops the rest and
// makes none of them, then or later.
TEST_F(TextureDecodesGlTest, AnEngineEndingWhilePicturesDecodeMakesNoneOfThem)
{
    std::vector<QString> pictures;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(embedded(quarteredPng(2048 + 16 * i, 2048)));
        EXPECT_FALSE(loadEngineTexture(pictures.back()));
    }
    decodes.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    for (const QString& picture : pictures)
        EXPECT_FALSE(made(picture)) << picture.toStdString();
    EXPECT_TRUE(arrivals.empty());
    // Without an engine's decodes a picture is decoded where it is asked for.
    const Ogre::TexturePtr now = loadEngineTexture(pictures.front());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->getWidth(), 2048u);
}
