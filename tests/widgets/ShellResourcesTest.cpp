/*
 * Checks that the Chinese Qt texts and the shell's pictures can be loaded from the resources built
 * into the program.
 */
#include "widgets/ShellResources.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(ShellResources, QtChineseTextsLoadAndTranslateTheStandardButtons)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/qm/qt_zh_CN.qm")));
    QApplication::installTranslator(&translator);

    // Made after the translator is installed, so that its standard buttons get the translated
    // texts.
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("保存"));

    // Keeps the tests that run later in this process untranslated.
    QApplication::removeTranslator(&translator);
}

TEST(ShellResources, WindowAndFileButtonPicturesAreBuiltIn)
{
    for (const char* name : {"app_icon", "business_icon32", "close_app", "maxim_win", "minim_win", "normal_win",
                             "redo", "save", "save_as", "undo"}) {
        const QString path = QStringLiteral(":/icon/Resources/%1.png").arg(QLatin1String(name));
        // A QIcon made from a missing file need not be null itself, so the pixmap is checked.
        EXPECT_FALSE(QIcon(path).pixmap(16, 16).isNull()) << name;
    }
}
