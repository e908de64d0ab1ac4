#include "render_view/DeferredFixture.h"
#include "render_view/EngineFrame.h"
#include "support/QuarteredPicture.h"

#include "document/storage/EmbedFile.h"
#include "foundation/SignalSafer.h"
#include "render/engine/CubeMapCapture.h"
#include "render/engine/ObjectThumbRenderer.h"
#include "render/engine/PictureFile.h"
#include "render/materials/RenderMaterialEngine.h"
#include "render/materials/TextureDecodes.h"

#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

namespace {

constexpr int Size = ObjectThumbRenderer::ThumbSize;

bool isRed(const Ogre::ColourValue& c)
{
    return c.r > 0.25f && c.r > c.g + 0.15f && c.r > c.b + 0.15f;
}

bool isBlack(const Ogre::ColourValue& c)
{
    return c.r < 2.0f / 255 && c.g < 2.0f / 255 && c.b < 2.0f / 255;
}

Ogre::ColourValue colour(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return Ogre::ColourValue(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

// A grey unit cube with a red box between it and where the thumbnail camera stands.
// The smallest rectangle holding every pixel that is not black; empty on a black picture.
QRect shownBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isBlack(colour(image, x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

class ObjectThumbRendererGlTest : public DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // A sun from above that lights the cube's three visible faces each differently.
        ViewGlobals::sun->getParentSceneNode()->setDirection(Ogre::Vector3(0.3f, 0.6f, -1).normalisedCopy(),
                                                             Ogre::Node::TS_WORLD);
        floor();
        cube = add(CubeCentre, Ogre::Vector3(1, 1, 1), objectMaterial(grey));
        occluder = add(CubeCentre - Direction.normalisedCopy() * 1.5f, Ogre::Vector3(0.4f, 0.4f, 0.4f),
                       objectMaterial(Ogre::ColourValue(1, 0, 0)));
    }

    QString path(const char* name) const { return folder.filePath(name); }

    const Ogre::Vector3 CubeCentre{3, 2, 0.5f};
    const Ogre::Vector3 Direction{1, 1, -1};
    QTemporaryDir folder;
    Ogre::Entity* cube = nullptr;
    Ogre::Entity* occluder = nullptr;
};

// A thumbnail keeps what it draws: the design's pictures still decoding arrive first, and
// their objects take them before it is drawn.
TEST_F(ObjectThumbRendererGlTest, PicturesStillDecodingArriveBeforeTheThumbnailIsDrawn)
{
    const QString picture = "embed:" + EmbedFileManager::instance().addFile(quarteredPng(512, 512), "png");
    EXPECT_FALSE(loadEngineTexture(picture));
    std::vector<QString> arrived;
    SignalFuncSafer<void(const QString&)> listening(TextureDecodes::arrived(),
                                                    [&arrived](const QString& name) { arrived.push_back(name); });
    ASSERT_TRUE(ObjectThumbRenderer::instance()->render(cube->getParentSceneNode(), {cube}, Direction,
                                                        path("pictures.png")));
    EXPECT_EQ(arrived, std::vector<QString>{picture});
    EXPECT_TRUE(loadEngineTexture(picture));
    EmbedFileManager::instance().clear();
}

TEST_F(ObjectThumbRendererGlTest, FramesOnlyTheObjectOnBlack)
{
    const QString file = path("thumb.png");
    ASSERT_TRUE(ObjectThumbRenderer::instance()->render(cube->getParentSceneNode(), {cube}, Direction, file));
    QFile::remove(HOMEDESIGN_ARTEFACT_DIR "/thumbnail.png");
    QFile::copy(file, HOMEDESIGN_ARTEFACT_DIR "/thumbnail.png");

    const QImage saved(file, "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(Size, Size));

    int left = Size, right = -1, top = Size, bottom = -1;
    int red = 0;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Ogre::ColourValue c = colour(saved, x, y);
            red += isRed(c);
            if (isBlack(c))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(red, 0);
    ASSERT_GE(right, 0);
    // The camera looks through the cube's centre and its nearest corner, where the three
    // visible faces meet; seen in perspective the outline is not centred vertically.
    EXPECT_NEAR((left + right + 1) / 2.0, Size / 2.0, 2.0);
    int meet = -1;
    for (int y = top + 1; y < bottom && meet < 0; ++y) {
        if (std::abs(colour(saved, Size / 2 - 1, y).r - colour(saved, Size / 2 - 1, top + 2).r) > 0.04f)
            meet = y;
    }
    EXPECT_NEAR(meet, Size / 2, 2);
    const int side = std::max(right - left + 1, bottom - top + 1);
    EXPECT_GE(side, Size * 0.6);
    EXPECT_LE(side, Size * 0.9);
    for (const auto& [x, y] : {std::pair{0, 0}, {Size - 1, 0}, {0, Size - 1}, {Size - 1, Size - 1}})
        EXPECT_TRUE(isBlack(colour(saved, x, y))) << x << ", " << y;

    // The view's next frame is the engine's own again, with every object.
    EXPECT_EQ(DeferringPostEffect::active(), ObjectThumbRenderer::instance()->postEffect());
    Ogre::Image shown = nextEngineFrame();
    EXPECT_TRUE(savePicture(shown, HOMEDESIGN_ARTEFACT_DIR "/thumbnail_next_frame.png"));
    EXPECT_EQ(DeferringPostEffect::active(), RenderEngine::instance()->postEffect());
    const Ogre::Vector3 occluderAt = occluder->getParentSceneNode()->_getDerivedPosition();
    EXPECT_TRUE(isRed(at(shown, screen(occluderAt + Ogre::Vector3(0, 0, 0.2f)))));
    const Ogre::ColourValue lid = at(shown, screen(CubeCentre + Ogre::Vector3(0.3f, 0.3f, 0.5f)));
    EXPECT_NEAR(lid.r, lid.g, 0.05f);
    EXPECT_GT(lid.r, 0.2f);
}

// A model's thumbnail shows it whatever its size: a small model used to give a black picture,
// which every user's list of shared models then showed.
TEST_F(ObjectThumbRendererGlTest, ModelsFromTwoMillimetresToTwoHundredMetresFillTheirThumbnail)
{
    for (const float side : {0.002f, 0.01f, 0.1f, 1.0f, 20.0f, 200.0f}) {
        SCOPED_TRACE(side);
        // Away from the unit cube, where a design's furniture stands, on the floor.
        Ogre::Entity* model = add(Ogre::Vector3(12, 9 + side, side / 2), Ogre::Vector3(side), objectMaterial(grey));
        for (const Ogre::Vector3& direction : {Direction, Ogre::Vector3(0, 1, 0)}) {
            const QString file = path("sized.png");
            ASSERT_TRUE(ObjectThumbRenderer::instance()->render(model->getParentSceneNode(), {model}, direction, file));
            const QImage saved(file, "PNG");
            ASSERT_EQ(saved.size(), QSize(Size, Size));
            const QRect shown = shownBounds(saved);
            const QString kept = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/thumbnail_%1cm_%2.png")
                                     .arg(double(side) * 100)
                                     .arg(direction.z < 0 ? "corner" : "side");
            QFile::remove(kept);
            QFile::copy(file, kept);
            ASSERT_FALSE(shown.isEmpty()) << "a black picture, see " << kept.toStdString();
            const int across = std::max(shown.width(), shown.height());
            EXPECT_GE(across, Size * 0.6) << kept.toStdString();
            EXPECT_LE(across, Size * 0.9) << kept.toStdString();
            // Lit, not a silhouette: the picture's middle shows the model's grey.
            const Ogre::ColourValue middle = colour(saved, Size / 2, Size / 2);
            EXPECT_GT(middle.r, 0.1f) << kept.toStdString();
        }
    }
}

TEST_F(ObjectThumbRendererGlTest, StraightDownShowsTheTopCentred)
{
    // After a picture from the side, whose orientation must not carry over.
    ASSERT_TRUE(ObjectThumbRenderer::instance()->render(cube->getParentSceneNode(), {cube}, Direction, path("side.png")));
    const QString file = path("down.png");
    ASSERT_TRUE(ObjectThumbRenderer::instance()->render(cube->getParentSceneNode(), {cube}, Ogre::Vector3(0, 0, -1), file));
    const QImage saved(file, "PNG");
    const QRect shown = shownBounds(saved);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_NEAR(shown.left() + shown.width() / 2.0, Size / 2.0, 2.0);
    EXPECT_NEAR(shown.top() + shown.height() / 2.0, Size / 2.0, 2.0);
    EXPECT_NEAR(shown.width(), shown.height(), 2);
}

TEST_F(ObjectThumbRendererGlTest, NothingToFrameOrNowhereToSaveWritesNoFile)
{
    Ogre::SceneNode* empty = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(1, 1, 1));
    Ogre::SceneNode* node = cube->getParentSceneNode();
    struct Case
    {
        const char* why;
        Ogre::SceneNode* node;
        std::vector<Ogre::Entity*> entities;
        Ogre::Vector3 direction;
        QString file;
    };
    const Case cases[] = {
        // An empty list would let the whole scene into the picture.
        {"no entities", node, {}, Direction, path("none.png")},
        {"only a null entity", node, {nullptr}, Direction, path("null.png")},
        {"no node", nullptr, {cube}, Direction, path("nonode.png")},
        {"a node without a box", empty, {cube}, Direction, path("nobox.png")},
        {"no view direction", node, {cube}, Ogre::Vector3::ZERO, path("nodirection.png")},
        {"a folder that does not exist", node, {cube}, Direction, path("missing/thumb.png")},
        {"an extension no codec writes", node, {cube}, Direction, path("thumb.unknownformat")},
        {"a folder named like a picture", node, {cube}, Direction, path("shot.png")},
    };
    ASSERT_TRUE(QDir().mkpath(path("shot.png")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ObjectThumbRenderer::instance()->render(c.node, c.entities, c.direction, c.file));
        EXPECT_FALSE(QFileInfo(c.file).isFile());
    }
    // Nothing was left behind beside the requested files either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());

    // A file already there is not damaged by a save that fails.
    const QString existing = path("existing.unknownformat");
    {
        QFile out(existing);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("kept");
    }
    EXPECT_FALSE(ObjectThumbRenderer::instance()->render(node, {cube}, Direction, existing));
    QFile in(existing);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("kept"));
}

TEST_F(ObjectThumbRendererGlTest, OverlaysDrawOnlyInTheView)
{
    // A green panel over the whole view, as the tools' labels would lie over it.
    auto& overlays = Ogre::OverlayManager::getSingleton();
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "thumbTestPanel"));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setPosition(0, 0);
    panel->setDimensions(1, 1);
    // Seen from both sides: the cube's faces are drawn mirrored.
    Ogre::MaterialPtr flat = Ogre::MaterialManager::getSingleton().getByName("deferred_flat", "Deferred")->clone("thumbTestFlat");
    flat->setCullingMode(Ogre::CULL_NONE);
    panel->setMaterial(flat);
    panel->setCustomParameter(1, Ogre::Vector4(0, 1, 0, 1));
    ViewGlobals::widgetsOverlay->add2D(panel);
    const auto green = [](const Ogre::ColourValue& c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; };

    const QString file = path("thumb.png");
    ASSERT_TRUE(ObjectThumbRenderer::instance()->render(cube->getParentSceneNode(), {cube}, Direction, file));
    const QImage saved(file, "PNG");
    EXPECT_FALSE(green(colour(saved, 0, 0)));
    EXPECT_FALSE(green(colour(saved, Size / 2, Size / 2)));

    CubeMapCapture* capture = CubeMapCapture::instance();
    Ogre::TexturePtr cubeMap = capture->createCubeTexture();
    capture->capture(cubeMap, CubeCentre + Ogre::Vector3(0, 0, 2));
    Ogre::Image face(Ogre::PF_BYTE_RGBA, CubeMapCapture::FaceSize, CubeMapCapture::FaceSize);
    cubeMap->getBuffer(5, 0)->blitToMemory(face.getPixelBox());
    EXPECT_FALSE(green(at(face, Ogre::Vector2(256, 256))));
    Ogre::TextureManager::getSingleton().remove(cubeMap);

    const Ogre::Image shown = nextEngineFrame();
    EXPECT_TRUE(green(at(shown, Ogre::Vector2(400, 300))));
    ViewGlobals::widgetsOverlay->remove2D(panel);
    overlays.destroyOverlayElement(panel);
}

} // namespace
