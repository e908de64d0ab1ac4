#include "SharedModelFixture.h"
#include "support/ShippedStyle.h"
#include "support/TextFit.h"

#include "web/QFeedback.h"
#include "web/QLoginWidget.h"
#include "web/QShareConfirm.h"
#include "web/QSharedModelBrowser.h"

namespace {
class WebFormsFitTest : public SharedModelFixture {};
} // namespace

// The web service's windows at the size each opens with, over the stand-in service (one
// shared model listed), under the shipped style: every text whole.
TEST_F(WebFormsFitTest, EveryWebWindowShowsItsTextsWhole)
{
    ShippedStyle style;
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the shipped style sheet was not found";
    ASSERT_TRUE(standIn.seedModel("北欧风", object->symbolUrl(), "zip", colourPng(Qt::red), colourPng(Qt::blue)));
    const auto thumbnail = [](const QVector3D&, const QString& path) { return writeFileBytes(colourPng(Qt::gray), path); };
    expectTextsWhole({
        {"QLoginWidget", [] { return new QLoginWidget; }},
        {"QFeedback", [] { return new QFeedback; }},
        {"QShareConfirm", [&] { return new QShareConfirm(nullptr, object, thumbnail); }},
        {"QSharedModelBrowser", [&] { return new QSharedModelBrowser(nullptr, object->symbolUrl()); }},
    });
}
