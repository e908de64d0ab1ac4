#include "support/FakeProgram.h"
#include "widgets/OpenWithShell.h"
#include "widgets/QAdWidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QToolButton>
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

TEST(QAdWidget, FailedFetchShowsNothingAndBrokenPictureShowsEmptyPopup)
{
    QPointer<QAdWidget> failed = new QAdWidget;
    failed->loadAd(QStringLiteral("http://ads/x.png"), QString(),
                   [](const QString&, const QAdWidget::ImageReply& reply) { reply("partial", true); });
    EXPECT_FALSE(failed->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failed.isNull()) << "the popup that never came does not linger";

    QAdWidget broken;
    broken.onImageReply("<html>not found</html>");
    EXPECT_TRUE(broken.isVisible());
    EXPECT_TRUE(broken.button()->icon().isNull());
}

TEST(QAdWidget, ClickOpensTheTargetOnlyWhenThereIsOne)
{
    FakeXdgOpen opener;
    const auto noFetch = [](const QString&, const QAdWidget::ImageReply&) {};
    QAdWidget empty;
    empty.loadAd(QStringLiteral("http://ads/x.png"), QString(), noFetch);
    empty.button()->click();
    EXPECT_EQ(empty.button()->cursor().shape(), Qt::ArrowCursor);

    QAdWidget ad;
    ad.loadAd(QStringLiteral("http://ads/x.png"), QStringLiteral("http://shop/offer?id=7"), noFetch);
    EXPECT_EQ(ad.button()->cursor().shape(), Qt::PointingHandCursor);
    ad.button()->click();
    EXPECT_EQ(opener.waitForCalls(1), QStringList{"http://shop/offer?id=7"});
}
