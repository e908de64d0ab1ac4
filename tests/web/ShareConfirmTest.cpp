/*
 * Drives the share dialog through its child widgets, found by object name, with a fake renderer
 * standing in for the real thumbnail drawing. Constructing a dialog calls the renderer twice and
 * leaves the pictures in the state folder; the tests then click, type and read back labels, the
 * dialog result and the files on disk. The fixture supplies the object to share and a local
 * server, whose host appears in the agreement's address and whose request log shows whether
 * anything was sent.
 */
#include "SharedModelFixture.h"
#include "UrlCatcher.h"
#include "support/MessageBoxAnswer.h"

#include "web/QShareConfirm.h"
#include "web/SharedModelActions.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Writes a picture of one colour per direction, counting the calls.
struct FakeRender {
    // Also picks the colour: the first call paints dark cyan and each later one dark magenta, so
    // the two thumbnails of the first dialog can be told apart. A second dialog on the same
    // instance gets dark magenta for both.
    int calls = 0;
    bool fail = false;
    std::vector<QVector3D> directions;

    // The returned function keeps a pointer to this object, so the FakeRender must outlive the
    // dialog that holds it; the tests declare it first for that reason.
    QShareConfirm::ThumbRender function()
    {
        return [this](const QVector3D& direction, const QString& path) {
            ++calls;
            directions.push_back(direction);
            // A failing call is still counted but writes nothing, so a file already at the path
            // stays as it was unless the dialog removes it.
            if (fail)
                return false;
            return writeFileBytes(colourPng(calls == 1 ? Qt::darkCyan : Qt::darkMagenta), path);
        };
    }
};

class ShareConfirmTest : public SharedModelFixture {
protected:
    // Gives null when no child has both this name and this type. Callers use the result unchecked,
    // so renaming a widget in the dialog crashes these tests instead of failing them.
    template <class T> static T* child(QShareConfirm& dialog, const char* name) { return dialog.findChild<T*>(name); }
};

} // namespace

TEST_F(ShareConfirmTest, ItRendersBothThumbnailsAndNamesTheSymbolTwice)
{
    FakeRender render;
    QShareConfirm dialog(nullptr, object, render.function());
    ASSERT_EQ(render.calls, 2);
    EXPECT_EQ(render.directions[0], QVector3D(1, 1, -1));
    EXPECT_EQ(render.directions[1], QVector3D(-1, -1, -1));
    EXPECT_EQ(dialog.thumbPath0, appFilePath("/appState/thumb_tmp0.png"));
    EXPECT_EQ(readFileBytes(dialog.thumbPath1), colourPng(Qt::darkMagenta));
    // The fake picture is one flat colour, so a single inner pixel identifies it; the pixmap must
    // be at least 65 pixels wide and high for this one to exist.
    EXPECT_EQ(child<QLabel>(dialog, "_lbThumb0")->pixmap()->toImage().pixelColor(64, 64), QColor(Qt::darkCyan));
    EXPECT_EQ(child<QLabel>(dialog, "_lbNotice")->text(),
              QStringLiteral("您将分享三人沙发的自定义模型和材质，请输入模型的标题，例如北欧风实木三人沙发"));
    dialog.show();
    ASSERT_TRUE(keepArtefact(dialog.grab().toImage(), "web_share_confirm.png"));
}

TEST_F(ShareConfirmTest, TheTitleAndTheAgreementAreAskedForBeforeItAccepts)
{
    FakeRender render;
    QShareConfirm dialog(nullptr, object, render.function());
    auto* submit = child<QPushButton>(dialog, "_btnSubmit");
    auto* titleError = child<QLabel>(dialog, "_lbError");
    auto* agreementError = child<QLabel>(dialog, "_lbError2");
    auto* agree = child<QCheckBox>(dialog, "checkBox");
    // isVisible() is false for every child of a window that is not shown, so the label checks mean
    // something only after this.
    dialog.show();
    EXPECT_FALSE(titleError->isVisible());
    EXPECT_FALSE(agreementError->isVisible());

    // With both the title and the agreement missing, only the title is complained about; the
    // agreement's turn comes once a title is there.
    submit->click();
    EXPECT_TRUE(titleError->isVisible());
    EXPECT_FALSE(agreementError->isVisible());
    QTest::keyClick(child<QLineEdit>(dialog, "_txTitle"), Qt::Key_A);
    EXPECT_FALSE(titleError->isVisible());
    EXPECT_EQ(dialog.title(), QStringLiteral("a"));

    submit->click();
    EXPECT_TRUE(agreementError->isVisible());
    // After the first complaint the label follows the check box by itself, both ways, without
    // another click on submit.
    agree->setChecked(true);
    EXPECT_FALSE(agreementError->isVisible());
    agree->setChecked(false);
    EXPECT_TRUE(agreementError->isVisible());
    agree->setChecked(true);
    submit->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The first dialog has already finished as accepted, so cancelling is tried on a fresh one.
    QShareConfirm second(nullptr, object, render.function());
    second.show();
    child<QPushButton>(second, "pushButton_3")->click();
    EXPECT_EQ(second.result(), QDialog::Rejected);
}

TEST_F(ShareConfirmTest, TheTermsOpenFromTheWebHost)
{
    FakeRender render;
    QShareConfirm dialog(nullptr, object, render.function());
    UrlCatcher catcher;
    child<QPushButton>(dialog, "_btnViewArgreement")->click();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("http://" + standIn.host() + "/v2/share_argreement.htm"));
}

// Without a browser 查看协议 did nothing and said nothing: the offscreen platform, like a
// desktop with no browser, opens no address, and the user is told where the agreement is.
TEST_F(ShareConfirmTest, WithoutABrowserTheTermsAreNamedByTheirAddress)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    FakeRender render;
    QShareConfirm dialog(nullptr, object, render.function());
    MessageBoxAnswer answer;
    child<QPushButton>(dialog, "_btnViewArgreement")->click();
    ASSERT_TRUE(answer.seen().shown) << "nothing was said";
    EXPECT_TRUE(answer.seen().text.contains("http://" + standIn.host() + "/v2/share_argreement.htm"))
        << answer.seen().text.toStdString();
    EXPECT_EQ(answer.seen().parent, &dialog);
}

TEST_F(ShareConfirmTest, AFailedRenderLeavesNoEarlierThumbnailAndTheShareIsRefused)
{
    // A thumbnail of an earlier share that the program ended during.
    ASSERT_TRUE(writeFileBytes(colourPng(Qt::red), appFilePath("/appState/thumb_tmp0.png")));

    FakeRender failing;
    failing.fail = true;
    QShareConfirm dialog(nullptr, object, failing.function());
    // The renderer wrote nothing, so the red picture put there beforehand can only be gone because
    // the dialog deleted it.
    EXPECT_FALSE(QFile::exists(dialog.thumbPath0));
    EXPECT_FALSE(QFile::exists(dialog.thumbPath1));

    importSharedMeshModel(object);
    MessageBoxAnswer answer;
    EXPECT_FALSE(shareCustomModel(nullptr, object, "t", dialog.thumbPath0, dialog.thumbPath1));
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    // The refusal comes before any upload: the server saw no request at all.
    EXPECT_TRUE(standIn.requests().isEmpty());
}


// The thumbnails serve one share; they used to stay in the state folder after it.
TEST_F(ShareConfirmTest, TheThumbnailsGoWithTheDialog)
{
    FakeRender render;
    QStringList thumbs;
    {
        // The inner scope runs the dialog's destructor before the last loop; the paths are copied
        // out because the dialog's own members die with it.
        QShareConfirm dialog(nullptr, object, render.function());
        thumbs = QStringList{dialog.thumbPath0, dialog.thumbPath1};
        // Without this check the test would also pass if the thumbnails had never been written.
        for (const QString& thumb : thumbs)
            ASSERT_TRUE(QFile::exists(thumb)) << thumb.toStdString();
    }
    for (const QString& thumb : thumbs)
        EXPECT_FALSE(QFile::exists(thumb)) << thumb.toStdString();
}
