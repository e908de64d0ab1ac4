#include "support/MessageBoxAnswer.h"

#include "web/RequestResultBox.h"

#include <QWidget>
#include <gtest/gtest.h>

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
