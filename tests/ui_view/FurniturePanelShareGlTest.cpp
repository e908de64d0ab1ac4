#include "BoxModel.h"
#include "StandInFurnitureFixture.h"
#include "support/MessageBoxAnswer.h"

#include "document/contents/FbxObjectEntity.h"
#include "foundation/Files.h"
#include "ui/QHomeObjectEditWidget.h"
#include "web/SharedModelPackage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

// A furniture object whose custom model, an imported box, is drawn by the engine; the web
// service is the stand-in.
class FurniturePanelShareGlTest : public StandInFurnitureFixture {
protected:
    static int colourCount(const QImage& image)
    {
        // The set keeps equal pixels once, so a picture of one flat colour gives 1 and a null
        // image gives 0.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    }
};

} // namespace

TEST_F(FurniturePanelShareGlTest, ShareDrawsTwoThumbnailsOfTheObjectThatReachTheService)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject("/innersymbol/sofa_3.dxf", &object);
    ASSERT_NE(object, nullptr);
    const QByteArray mesh = boxMesh(Ogre::Vector3(1.0f, 0.6f, 0.8f));
    FbxObjectEntity part;
    // The name comes from the mesh bytes, and the same name keys the mesh when it is stored below,
    // so the two must match.
    part.setRefMesh(meshFileName(mesh));
    part.setPlacement(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1));
    std::vector<FbxObjectEntity*> parts{&part};
    ASSERT_TRUE(storeImportedModel(entity, partListBytes(parts), {{meshFileName(mesh), mesh}}));
    ASSERT_FALSE(object->highlightEntities().empty());

    QHomeObjectEditWidget panel;
    panel.setCurrentEntity(object, nullptr);
    ASSERT_TRUE(panel.findChild<QPushButton*>("_btnShareRes")->isEnabled());
    // Queued before the click, because a modal dialog holds up the code after it; the callback
    // runs from the event loop meanwhile.
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QShareConfirm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("_txTitle")->setText("box");
        dialog->findChild<QCheckBox*>("checkBox")->setChecked(true);
        dialog->findChild<QPushButton*>("_btnSubmit")->click();
    });
    MessageBoxAnswer answer(20000);
    panel.findChild<QPushButton*>("_btnShareRes")->click();
    EXPECT_EQ(answer.seen().icon, QMessageBox::Information) << answer.seen().text.toStdString();

    const QString model = standIn.dataFolder() + "/shared/1/model";
    for (const char* suffix : {"_thumb0.png", "_thumb1.png"}) {
        SCOPED_TRACE(suffix);
        const QImage thumb = QImage::fromData(readFileBytes(model + suffix), "png");
        ASSERT_FALSE(thumb.isNull());
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        ASSERT_TRUE(thumb.save(QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/ui_view_share") + suffix));
        // The box framed on the renderer's black, not a picture of one colour.
        EXPECT_GE(colourCount(thumb), 2);
        // qRgb sets alpha to 255, so a transparent corner would fail too.
        EXPECT_EQ(thumb.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_NE(qGray(thumb.pixel(thumb.width() / 2, thumb.height() / 2)), 0) << "the box fills the middle";
    }
    // Compares the encoded files byte for byte, not their pixels.
    EXPECT_NE(readFileBytes(model + "_thumb0.png"), readFileBytes(model + "_thumb1.png"))
        << "the two directions show differently lit sides";
}
