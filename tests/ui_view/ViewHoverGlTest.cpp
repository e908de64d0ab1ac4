#include "StandInProgramFixture.h"
#include "support/ModalAnswer.h"

#include "ui/QHomeObjectEditWidget.h"
#include "web/QSharedModelBrowser.h"

#include <QPushButton>

namespace {

// The running program's 3D work area over the fixture design, its box selected, with the
// stand-in web service behind the furniture panel.
class ViewHoverGlTest : public StandInProgramFixture {
protected:
    void SetUp() override
    {
        StandInProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        ObjectBase3d* box = objectOf<HomeObject>();
        ASSERT_NE(box, nullptr);
        selection()->select(box, box->sceneNode(), nullptr);
        // The select mode, which shows what lies under the pointer.
        button(QStringLiteral("选取对象"))->click();
        tick();
    }

    // Puts the pointer there, as a hand moves it: the window system tells the widgets it
    // leaves and enters.
    static void pointTo(QWidget* widget, const QPoint& at)
    {
        QTest::mouseMove(widget, at);
        QTest::qWait(50);
        tick();
    }
};

} // namespace

// The pointer went from the hovered box to the furniture panel's 下载模型: the box stayed
// tinted in the picture behind the dialog, as if the pointer were still over it, until the
// pointer came back to the view.
TEST_F(ViewHoverGlTest, TheHoverGoesWhenThePointerLeavesTheView)
{
    auto* panel = window->findChild<QHomeObjectEditWidget*>();
    ASSERT_NE(panel, nullptr);
    auto* download = panel->findChild<QPushButton*>(QStringLiteral("_btnDownload"));
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(download->isVisible());
    const QPoint box = screenPoint(boxCentre());

    pointTo(download, download->rect().center());
    const QColor plain = colourAt(currentFrame(), box);
    pointTo(view()->renderWidget(), box);
    ASSERT_NE(colourAt(currentFrame(), box), plain) << "the part under the pointer is not tinted";

    pointTo(download, download->rect().center());
    QColor behindTheDialog;
    int dialogs = 0;
    {
        ModalAnswer<QSharedModelBrowser> answer(20000, [&](QSharedModelBrowser* dialog) {
            ++dialogs;
            behindTheDialog = colourAt(currentFrame(), box);
            keepScreenshot(QStringLiteral("hover_behind_the_download_dialog"));
            dialog->reject();
        });
        download->click();
    }
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(behindTheDialog, plain) << "the box is still tinted behind the dialog";
}
