#include "foundation/ServiceRegistry.h"
#include "foundation/TempAppDir.h"
#include "plan2d/IViewService2D.h"
#include "support/WebStandIn.h"
#include "ui/Q3DOperateFrame.h"
#include "ui/QAbout.h"
#include "ui/QHelpWidget.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "web/QFeedback.h"
#include "web/QShareConfirm.h"
#include "web/QSharedModelBrowser.h"
#include "web/WebHost.h"
#include "widgets/IEditorApp.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The windows a user meets on their own, and the title each shows; they used to show their
// class names. (The 2D property widgets, which lend their titles to the property window, have
// a table of their own.)
TEST(WindowTitles, EveryWindowOfItsOwnHasAChineseTitle)
{
    TempAppDir app;
    QDir(app.path("/")).mkdir(QStringLiteral("help"));
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    setWebHost(standIn.host());
    IViewService2D view2d;
    IEditorApp editorApp;
    ServiceRegistry::instance()->registerService(&view2d, IViewService2D::kServiceId);
    ServiceRegistry::instance()->registerService(&editorApp, IEditorApp::kServiceId);

    // The table holds factories, not windows: a window is built only when the loop reaches its row
    // and is destroyed at the end of that comparison.
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        QString title;
    } cases[] = {
        {"the 3D view in the 2D+3D mode", [] { return std::make_unique<Q3DOperateFrame>(); }, "3D视图"},
        {"the feedback", [] { return std::make_unique<QFeedback>(); }, "用户反馈"},
        {"the help", [] { return std::make_unique<QHelpWidget>(); }, "帮助"},
        {"the shared models", [] { return std::make_unique<QSharedModelBrowser>(nullptr, "/innersymbol/sofa_3.dxf"); },
         "下载模型"},
        {"the share", [] { return std::make_unique<QShareConfirm>(nullptr, nullptr, nullptr); }, "分享模型"},
        {"the about box", [] { return std::make_unique<QAbout>(); }, "关于"},
        {"the moulding's profile editor", [] { return std::make_unique<QBezierCurveEditor>(); }, "编辑装饰线轮廓"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.make()->windowTitle(), c.title) << c.window;

    // The registry was given the addresses of two locals, so it is reset while they still exist.
    ServiceRegistry::instance()->reset();
}
