/*
 * Renders property editors to images and checks their pixels, so that what is drawn is tested and
 * not only the widgets' state. One test follows a two-coloured texture from a file through the
 * row's button icon to the grabbed editor; the other looks for ink where each title should be.
 * Both grabs are also saved as test artifacts.
 */
#include "render/ImageCodecFixture.h"

#include "PropertyEditorFixture.h"
#include "support/PictureInk.h"
#include "document/contents/HomePointLight.h"
#include "document/materials/RenderMaterial.h"
#include "render/materials/TextureThumbnails.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "widgets/QDragToolButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

QImage grabAndKeep(QWidget* widget, const char* name)
{
    widget->show();
    const QImage picture = widget->grab().toImage();
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    // A failed save is reported, but the picture is still returned for the pixel checks.
    EXPECT_TRUE(picture.save(folder + "/" + name));
    return picture;
}

} // namespace

// The editors as the user sees them, with an engine that decodes images for the thumbnails
// on its workers.
class PropertyEditorPictureTest : public ImageCodecFixture
{
protected:
    PropertyManager manager;
    TextureThumbnails thumbnails;
};

TEST_F(PropertyEditorPictureTest, MaterialEditorShowsTheTextureAsItsThumbnail)
{
    mirrorEmbeddedFiles();
    // Red in columns 0 to 15 and blue in 16 to 31, so a mirrored or single-coloured thumbnail
    // fails.
    QImage texture(32, 16, QImage::Format_RGB32);
    texture.fill(QColor(220, 30, 30));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            texture.setPixel(x, y, qRgb(20, 40, 230));
    QTemporaryDir dir;
    const QString file = dir.filePath("Tiles.PNG");
    ASSERT_TRUE(texture.save(file, "png"));

    auto material = makeEntity<RenderMaterial>();
    auto* editor = static_cast<QCommonPropertyWidget*>(manager.getPropertyWidget(material.get(), false));
    // No recorder is attached to this editor, so its undo recording is turned off.
    editor->setRecordUndo(false);
    QTexturePropertyRow* row = nullptr;
    for (QPropertyRowBase* r : editor->rows())
        if (r->field()->name == "diffuse")
            row = dynamic_cast<QTexturePropertyRow*>(r);
    ASSERT_NE(row, nullptr);
    row->setTextureFile(file);
    // The material now holds an embedded reference, not the path in the temporary folder.
    ASSERT_TRUE(material->diffuse().startsWith("embed:"));

    // Made on a worker thread, it shows when it comes.
    ASSERT_TRUE(QTest::qWaitFor([row] { return !row->textureButton()->icon().isNull(); }, 60000));
    const QImage icon = row->textureButton()->icon().pixmap(64, 64).toImage();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    // Columns 8 and 56 of 64 lie an eighth in from either side, well away from the colour boundary
    // at 32.
    EXPECT_EQ(icon.pixelColor(8, 32), QColor(220, 30, 30));
    EXPECT_EQ(icon.pixelColor(56, 32), QColor(20, 40, 230));

    const QImage picture = grabAndKeep(editor, "ui_material_editor.png");
    QDragToolButton* button = row->textureButton();
    // The grab is of the whole editor, so points at a quarter and three quarters of the button's
    // width are mapped into the editor's coordinates.
    const QPoint left = button->mapTo(editor, QPoint(button->width() / 4, button->height() / 2));
    const QPoint right = button->mapTo(editor, QPoint(button->width() * 3 / 4, button->height() / 2));
    EXPECT_EQ(picture.pixelColor(left), QColor(220, 30, 30));
    EXPECT_EQ(picture.pixelColor(right), QColor(20, 40, 230));
}

TEST_F(PropertyEditorPictureTest, PointLightEditorDrawsItsTitles)
{
    auto light = makeEntity<HomePointLight>();
    auto* editor = static_cast<QCommonPropertyWidget*>(manager.getPropertyWidget(light.get(), false));
    const QImage picture = grabAndKeep(editor, "ui_point_light_editor.png");
    // Stops the test on a wrong count; with no rows the loop below would pass without checking
    // anything.
    ASSERT_EQ(editor->rows().size(), 7u);
    for (QPropertyRowBase* row : editor->rows()) {
        const QRect title(row->titleLabel()->mapTo(editor, QPoint(0, 0)), row->titleLabel()->size());
        EXPECT_TRUE(hasInk(picture, title)) << row->field()->name;
    }
}
