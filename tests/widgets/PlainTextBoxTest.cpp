#include "widgets/PlainText.h"

#include "support/MessageBoxAnswer.h"

#include <QApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

// The share's success box ("模型分享成功", no title of its own) took 145 pixels, and openbox
// cut the program's name in its title bar to "D... vo"; at 183 pixels its default theme shows
// "Domivo" whole (both seen under openbox, with the program's 12-pixel font). A box is never
// narrower than its title needs, and a long title widens a box of a short text further.
TEST(PlainTextBox, AShortBoxIsWideEnoughForTheTitleItShows)
{
    const QFont before = QApplication::font();
    const QString name = QGuiApplication::applicationDisplayName();
    QFont font = before;
    font.setPixelSize(12);
    QApplication::setFont(font);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Domivo"));
    const struct {
        QString title;
        int atLeast;
    } cases[] = {
        {QString(), 183},
        {QStringLiteral("分享模型到设计素材库的结果"), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        MessageBoxAnswer answer;
        showPlainMessage(nullptr, QMessageBox::Information, c.title, QStringLiteral("模型分享成功"));
        ASSERT_TRUE(answer.seen().shown);
        EXPECT_GE(answer.seen().size.width(), c.atLeast);
    }
    QGuiApplication::setApplicationDisplayName(name);
    QApplication::setFont(before);
}
