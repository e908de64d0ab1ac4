#include "widgets/QDragToolButton.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct DropFixture : ::testing::Test {
    QDragToolButton button;
    std::optional<QString> dropped;
    QMimeData data;

    void SetUp() override
    {
        button.dropHandler = [this](const QString& path) { dropped = path; };
    }
    bool enter()
    {
        QDragEnterEvent event(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(&button, &event);
        return event.isAccepted();
    }
    void drop()
    {
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    }
};

} // namespace

TEST_F(DropFixture, AcceptsDrops)
{
    EXPECT_TRUE(button.acceptDrops());
}

TEST_F(DropFixture, ALocalFileReachesTheHandlerAsAnAbsolutePath)
{
    // A cut after "file://" would lose the leading slash, and escapes must be decoded.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/ann/My Textures/Wood 1.PNG"))});
    ASSERT_TRUE(enter());
    drop();
    EXPECT_EQ(dropped, QStringLiteral("/home/ann/My Textures/Wood 1.PNG"));
}

TEST_F(DropFixture, TwoFilesAreRefusedAtTheEntry)
{
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
    EXPECT_FALSE(enter());
}

TEST_F(DropFixture, AWebLinkIsAcceptedAtTheEntryAndIgnoredAtTheDrop)
{
    data.setUrls({QUrl(QStringLiteral("http://example.org/wood.png"))});
    EXPECT_TRUE(enter());
    drop();
    EXPECT_FALSE(dropped.has_value());
}

TEST_F(DropFixture, WithoutAHandlerADropDoesNothing)
{
    button.dropHandler = nullptr;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    drop();
    EXPECT_TRUE(button.text().isEmpty());
}
