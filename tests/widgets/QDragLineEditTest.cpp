/*
 * Sends hand-made drag events to a line edit and checks what it takes: exactly one URL as the drag
 * enters, and at the drop only a local file. The file's path goes to dropHandler if one is set,
 * otherwise into the text. The events only point to their mime data, so each test keeps the data
 * alive until its drop is done.
 */
#include "widgets/QDragLineEdit.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
QMimeData* urlData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

bool dragEnterAccepted(QDragLineEdit& edit, const QMimeData* data)
{
    // Qt creates drag and drop events as ignored, so a true result means that the widget accepted
    // this one.
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &event);
    return event.isAccepted();
}

// As a real drag does: it enters the widget, then drops.
void drop(QDragLineEdit& edit, const QMimeData* data)
{
    // QApplication delivers a drop to the widget that accepted the enter before it; without this
    // call the drop would not reach the edit.
    dragEnterAccepted(edit, data);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &event);
}
} // namespace

TEST(QDragLineEdit, DragEnterTakesExactlyOneUrl)
{
    QDragLineEdit edit;
    const struct {
        const char* why;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"one local file", {QUrl::fromLocalFile("/tmp/a.txt")}, true},
        {"a web link is accepted here and ignored at the drop", {QUrl("http://example.com/a")}, true},
        {"two files at once are refused", {QUrl::fromLocalFile("/tmp/a"), QUrl::fromLocalFile("/tmp/b")}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> data(urlData(c.urls));
        EXPECT_EQ(dragEnterAccepted(edit, data.get()), c.accepted) << c.why;
    }
    QMimeData text;
    // The text reads like a file URL, yet it is set as text and not as a URL list.
    text.setText(QStringLiteral("file:///tmp/a.txt"));
    EXPECT_FALSE(dragEnterAccepted(edit, &text)) << "plain text is no URL list";
}

TEST(QDragLineEdit, DropShowsTheAbsoluteLocalPath)
{
    QDragLineEdit edit;
    // Spaces and Chinese letters arrive percent-encoded in the URL text.
    const QString path = QStringLiteral("/home/user/my designs/客厅.homx");
    std::unique_ptr<QMimeData> data(urlData({QUrl::fromLocalFile(path)}));
    // The data holds a URL and not a plain path, so the equality below proves a conversion.
    ASSERT_TRUE(data->urls().first().toString(QUrl::FullyEncoded).startsWith("file:///home"));
    drop(edit, data.get());
    EXPECT_EQ(edit.text(), path);
}

TEST(QDragLineEdit, DropGoesToTheHandlerInsteadOfTheText)
{
    QDragLineEdit edit;
    QStringList received;
    edit.dropHandler = [&](const QString& p) { received << p; };
    std::unique_ptr<QMimeData> data(urlData({QUrl::fromLocalFile("/tmp/x.png")}));
    drop(edit, data.get());
    EXPECT_EQ(received, QStringList{"/tmp/x.png"});
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(QDragLineEdit, DroppedWebLinkIsIgnored)
{
    QDragLineEdit edit;
    edit.setText(QStringLiteral("before"));
    bool called = false;
    std::unique_ptr<QMimeData> data(urlData({QUrl("http://example.com/a.png")}));
    drop(edit, data.get());
    // The second drop covers the path with a handler, the first the one that would write the text.
    edit.dropHandler = [&](const QString&) { called = true; };
    drop(edit, data.get());
    EXPECT_EQ(edit.text(), QStringLiteral("before"));
    EXPECT_FALSE(called);
}
