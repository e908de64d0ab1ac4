#include "StandInProgramFixture.h"
#include "support/ModalAnswer.h"

#include "ui/QHomeObjectEditWidget.h"
#include "web/QSharedModelBrowser.h"

#include <QMouseEvent>
#include <QPushButton>

namespace {

// The running program's 3D work area over the fixture design in the select mode, its box
// selected, with the stand-in web service behind the furniture panel. The pointer's moves
// are the events the window system sends the view, not moves of the shared X server's
// pointer, which would reach the windows of tests running beside this one.
class ViewHoverGlTest : public StandInProgramFixture {
protected:
    void SetUp() override
    {
        StandInProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        ObjectBase3d* box = objectOf<HomeObject>();
        ASSERT_NE(box, nullptr);
        selection()->select(box, box->sceneNode(), nullptr);
        button(QStringLiteral("选取对象"))->click();
        tick();
    }

    void pointerMovesTo(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view()->renderWidget(), &move);
    }
    void pointerLeaves()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view()->renderWidget(), &leave);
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

    pointerLeaves();
    const QColor plain = colourAt(currentFrame(), box);
    pointerMovesTo(box);
    ASSERT_NE(colourAt(nextFrame(), box), plain) << "the part under the pointer is not tinted";

    // On to the button, and its dialog.
    pointerLeaves();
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
