#include "support/BlankPng.h"
#include "support/ChildProcess.h"
#include "support/MessageBoxAnswer.h"

#include "foundation/Files.h"
#include "web/RequestResultBox.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A reply whose notice and error message are the text, escaped as an attribute.
QByteArray replyWith(bool success, const QString& text)
{
    const QByteArray escaped = text.toHtmlEscaped().toUtf8();
    return QByteArray("<result isSuccess=\"") + (success ? "1" : "0") + "\" notice=\"" + escaped
        + "\" errorMessage=\"" + escaped + "\"/>";
}

} // namespace

// The one box the feedback and share callers show for a reply: its kind and text follow the
// reply, and a reply that cannot be read still tells the user something.
TEST(RequestResultBoxTest, TheBoxFollowsTheReply)
{
    const QString unreadable = QStringLiteral("服务器的回复无法识别");
    struct Case {
        QByteArray reply;
        QMessageBox::Icon icon;
        QString text;
    } cases[] = {
        {R"(<r isSuccess="true" notice="感谢您的反馈" errorMessage="ignored"/>)", QMessageBox::Information,
         QStringLiteral("感谢您的反馈")},
        {R"(<result isSuccess="0" notice="ignored" errorMessage="标题已被使用"/>)", QMessageBox::Critical,
         QStringLiteral("标题已被使用")},
        {R"(<result isSuccess="1"/>)", QMessageBox::Information, QString()},
        {R"(<result other="1"/>)", QMessageBox::Critical, QString()},
        {"", QMessageBox::Critical, unreadable},  // what a failed upload returns
        {"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>404</title></head></html>", QMessageBox::Critical,
         unreadable},
        {R"(<result isSuccess="1" notice=")", QMessageBox::Critical, unreadable},
    };
    QWidget parent;
    for (const Case& c : cases) {
        MessageBoxAnswer answer;
        showRequestResult(&parent, c.reply);
        const MessageBoxAnswer::Seen& seen = answer.seen();
        ASSERT_TRUE(seen.shown) << c.reply.toStdString();
        EXPECT_EQ(seen.icon, c.icon) << c.reply.toStdString();
        EXPECT_EQ(seen.text, c.text) << c.reply.toStdString();
        EXPECT_TRUE(seen.title.isEmpty()) << c.reply.toStdString();
        EXPECT_EQ(seen.parent, &parent) << c.reply.toStdString();
    }
}

// Replies come over plain HTTP. A notice or error message that looks like HTML used to be
// rendered as such: its "<img>" made the box read and decode a local file, here a picture
// 700 pixels high that made the box taller than that.
TEST(RequestResultBoxTest, MarkupInAReplyIsShownAsItIs)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("tall.png");
    ASSERT_TRUE(writeFileBytes(blankPng(40, 700), picture));
    const QString texts[] = {
        "<img src=\"" + QUrl::fromLocalFile(picture).toString() + "\">",
        QStringLiteral("<b>模型</b>分享成功"),
        QStringLiteral("<a href=\"http://elsewhere/\">点击这里</a>"),
    };
    QWidget parent;
    for (const QString& text : texts) {
        for (bool success : {true, false}) {
            SCOPED_TRACE(text.toStdString() + (success ? " as a notice" : " as an error"));
            MessageBoxAnswer answer;
            showRequestResult(&parent, replyWith(success, text));
            const MessageBoxAnswer::Seen& seen = answer.seen();
            ASSERT_TRUE(seen.shown);
            EXPECT_EQ(seen.icon, success ? QMessageBox::Information : QMessageBox::Critical);
            EXPECT_EQ(seen.text, text);
            EXPECT_EQ(seen.textFormat, Qt::PlainText);
            EXPECT_LT(seen.size.height(), 700) << "the picture was read";
        }
    }
}

// The reply of the report: the box used to read the endless device until memory ran out.
TEST(RequestResultBoxTest, AReplyNamingAnEndlessDeviceIsShownWithinLittleMemory)
{
    const QByteArray reply = replyWith(false, QStringLiteral("<img src=\"file:///dev/zero\">"));
    const auto show = [](const QByteArray& bytes) {
        QWidget parent;
        MessageBoxAnswer answer;
        showRequestResult(&parent, bytes);
        return answer.seen().shown ? 0 : 1;
    };
    if (!addressSpaceLimitUsable()) {
        // Under the sanitizers a child forked from this threaded process may stop in the
        // allocator, and without the limit it would guard nothing.
        EXPECT_EQ(show(reply), 0);
        return;
    }
    const ChildOutcome child =
        runInChild([&] { show(replyWith(false, QStringLiteral("warm up"))); }, [&] { return show(reply); }, 1L << 30);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 100 * 1024);
    std::printf("peak memory growth showing a reply that names /dev/zero: %ld KiB\n", child.peakGrowthKb);
}
