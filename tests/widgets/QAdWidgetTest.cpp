#include "support/BlankPng.h"
#include "support/ChildProcess.h"
#include "support/FakeProgram.h"
#include "widgets/BoundedPicture.h"
#include "widgets/OpenWithShell.h"
#include "widgets/QAdWidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QToolButton>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts a recording "xdg-open" first on the search path while it lives.
struct FakeXdgOpen : FakeProgram {
    QByteArray oldPath = qgetenv("PATH");
    FakeXdgOpen() : FakeProgram(QStringLiteral("xdg-open"))
    {
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    }
    ~FakeXdgOpen() { qputenv("PATH", oldPath); }
};
} // namespace

TEST(OpenWithShell, HandsTheTargetToTheDesktopOpener)
{
    FakeXdgOpen opener;
    openWithShell("http://example.com/a b");
    EXPECT_EQ(opener.waitForCalls(1), QStringList{"http://example.com/a b"});
}

TEST(QAdWidget, ShowsThePictureAtItsSizeAboveOtherWindows)
{
    auto* ad = new QAdWidget;
    QPointer<QAdWidget> alive = ad;
    QString fetched;
    ad->loadAd(QStringLiteral("http://ads/pic.png"), QString(),
               [&](const QString& url, const QAdWidget::ImageReply& reply) {
                   fetched = url;
                   reply(pngOfSize(120, 80), false);
               });
    EXPECT_EQ(fetched, QStringLiteral("http://ads/pic.png"));
    EXPECT_TRUE(ad->isVisible());
    EXPECT_EQ(ad->size(), QSize(120, 80));
    EXPECT_EQ(ad->button()->iconSize(), QSize(120, 80));
    EXPECT_FALSE(ad->button()->icon().isNull());
    EXPECT_TRUE(ad->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ad->windowTitle(), QStringLiteral("广告"));
    ad->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closing deletes the popup";
}

// A picture that cannot be fetched, or that is refused, used to leave an empty window above
// every other; neither shows anything, and the popup does not linger.
TEST(QAdWidget, AFailedFetchOrARefusedPictureShowsNothing)
{
    const struct {
        const char* why;
        QByteArray bytes;
        bool failed;
    } cases[] = {
        {"a failed fetch", "partial", true},
        {"no picture", "<html>not found</html>", false},
        {"a picture beyond the side limit", blankPng(kMaxWebPictureSide + 1, 8), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases) {
        QPointer<QAdWidget> ad = new QAdWidget;
        ad->loadAd(QStringLiteral("http://ads/x.png"), QString(),
                   [&c](const QString&, const QAdWidget::ImageReply& reply) { reply(c.bytes, c.failed); });
        EXPECT_FALSE(ad->isVisible()) << c.why;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ad.isNull()) << c.why;
        delete ad.data();
    }
}

// The target comes from the service: only a web page goes to the desktop's opener, never a
// local file, another program's scheme or text that the opener would read as an option.
TEST(QAdWidget, ClickOpensOnlyWebPages)
{
    FakeXdgOpen opener;
    const auto noFetch = [](const QString&, const QAdWidget::ImageReply&) {};
    const struct {
        const char* target;
        bool opened;
    } cases[] = {
        {"http://shop/offer?id=7", true},
        {"https://shop/offer?id=8", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"smb://host/share", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"http:no-host", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        QAdWidget ad;
        ad.loadAd(QStringLiteral("http://ads/x.png"), QString::fromLatin1(c.target), noFetch);
        EXPECT_EQ(ad.button()->cursor().shape(), c.opened ? Qt::PointingHandCursor : Qt::ArrowCursor) << c.target;
        ad.button()->click();
        if (c.opened)
            expected.append(QString::fromLatin1(c.target));
    }
    // Waiting for one call more than expected gives a call that should not come time to.
    QStringList calls = opener.waitForCalls(expected.size() + 1, 1500);
    calls.sort();
    expected.sort();
    EXPECT_EQ(calls, expected);
}

// A picture of 260 KB that declares 8192 pixels a side used to become a 256 MiB image and a
// window of that size; its header alone refuses it, before any pixel memory.
TEST(QAdWidget, AHugePictureIsRefusedBeforeItsPixelsAreRead)
{
    const QByteArray huge = blankPng(8192, 8192);
    const ChildOutcome child = runInChild([] { QAdWidget().onImageReply(pngOfSize(120, 80)); },
                                          [&] {
                                              QAdWidget ad;
                                              ad.onImageReply(huge);
                                              return ad.button()->icon().isNull() && !ad.isVisible() ? 0 : 1;
                                          });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
    std::printf("peak memory growth showing an 8192-pixel picture: %ld KiB\n", child.peakGrowthKb);
}
