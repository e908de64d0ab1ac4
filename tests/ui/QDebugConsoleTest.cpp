/*
 * Types commands into the debug console and compares the log text it gathers. Except where keys
 * are tested, commands go through run(), which fills the command line, executes it and returns the
 * whole log. The key test needs a shown and active window, the style test works in a temporary
 * program folder, and the last test parses the printed kernel and works out its weights again.
 */
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "render/engine/RenderEngine.h"
#include "ui/QDebugConsole.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Returns the log since the console was built, not just the answer to this command, so a second
// call on one console returns both answers.
QString run(QDebugConsole& console, const QString& command)
{
    console.commandLine()->setText(command);
    console.execute();
    return console.log();
}

TEST(DebugConsole, FormAndItsStartingCommand)
{
    QDebugConsole console;
    EXPECT_EQ(console.size(), QSize(515, 331));
    EXPECT_EQ(console.windowTitle(), "QDebugConsole");
    EXPECT_EQ(console.commandLine()->geometry(), QRect(10, 10, 401, 31));
    EXPECT_EQ(console.executeButton()->geometry(), QRect(420, 10, 81, 31));
    EXPECT_EQ(console.output()->geometry(), QRect(10, 60, 401, 261));
    EXPECT_EQ(console.commandLine()->text(), "reloadshader posteff_dirlight_p");
    EXPECT_EQ(console.executeButton()->text(), "Execute");
    EXPECT_TRUE(console.log().isEmpty());
}

// Without an engine: the words, their arguments and what each adds to the log.
TEST(DebugConsole, CommandsAndTheirMessages)
{
    // Each log is the exact text for one command, line ends included. The leading blank in " qss"
    // makes the first word empty, so nothing follows "undefined command: ", and "QSS" shows that
    // case matters.
    const struct {
        const char* command;
        const char* log;
    } cases[] = {
        {"", "please input command\r\nundefined command: \r\nok. \r\n"},
        {"reloadshader", "reloadshader need arguments\r\nok. \r\n"},
        {"reloadshader posteff_dirlight_p",
         "reloadshader posteff_dirlight_p failed: the engine has no program manager\r\nok. \r\n"},
        {"QSS", "undefined command: QSS\r\nok. \r\n"},
        {" qss", "undefined command: \r\nok. \r\n"},
        {"render_set 1 0", "render_set: no compositor\r\nok. \r\n"},
        {"enc_shader", "enc_shader: no shader pack in this build\r\nok. \r\n"},
        {"rnd_normalsx", "undefined command: rnd_normalsx\r\nok. \r\n"},
    };
    for (const auto& c : cases) {
        // A console for each row, as the log keeps earlier answers and the comparison is for the
        // whole text.
        QDebugConsole console;
        EXPECT_EQ(run(console, QString::fromLatin1(c.command)), QString::fromLatin1(c.log)) << c.command;
        // A fragment without a line end is counted, because toPlainText() separates lines with \n
        // and not with the log's \r\n.
        EXPECT_EQ(console.output()->toPlainText().count(QStringLiteral("ok. ")), 1) << "the pane shows the log";
    }
    EXPECT_EQ(RenderEngine::existing(), nullptr) << "no command starts the engine";
}

TEST(DebugConsole, TheLogOnlyGrows)
{
    QDebugConsole console;
    run(console, "enc_shader");
    run(console, "nothing");
    EXPECT_EQ(console.log(), "enc_shader: no shader pack in this build\r\nok. \r\nundefined command: nothing\r\nok. \r\n");
    EXPECT_TRUE(console.output()->toPlainText().contains("undefined command: nothing"));
    EXPECT_TRUE(console.output()->toPlainText().startsWith("enc_shader"));
}

TEST(DebugConsole, ReturnAloneRunsNothingAltReturnRuns)
{
    QDebugConsole console;
    console.show();
    console.activateWindow();
    // Shortcuts work only in an active window, so without activation the checks below would say
    // nothing about the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&console));
    console.commandLine()->setFocus();
    console.commandLine()->setText("enc_shader");
    // Key_Return is the main key and Key_Enter the keypad's; neither may run the command.
    QTest::keyClick(console.commandLine(), Qt::Key_Return);
    QTest::keyClick(console.commandLine(), Qt::Key_Enter);
    EXPECT_TRUE(console.log().isEmpty());
    QTest::qWait(300); // a button's shortcut clicks it after a short delay
    EXPECT_TRUE(console.log().isEmpty());
    QTest::keyClick(console.commandLine(), Qt::Key_Return, Qt::AltModifier);
    // The shortcut's click can come after keyClick() has returned, so the log is polled for up to
    // two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !console.log().isEmpty(); }, 2000));
    EXPECT_EQ(console.log(), "enc_shader: no shader pack in this build\r\nok. \r\n");
}

TEST(DebugConsole, QssReappliesTheProgramStyleSheet)
{
    TempAppDir app;
    QDir(app.path("/")).mkdir("data");
    // The expected sheet is both files joined, style.css first. The Chinese comment in the second
    // shows that the bytes are read as UTF-8.
    writeFileBytes("QLabel { color: #123456; }\n", app.path("/data/style.css"));
    writeFileBytes("/* 属性 */ QCheckBox { color: red; }\n", app.path("/data/propertycontrol.css"));
    QDebugConsole console;
    EXPECT_EQ(run(console, "qss ignored"), "ok. \r\n");
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: #123456; }\n/* 属性 */ QCheckBox { color: red; }\n"));
    // The style sheet belongs to the application and would otherwise still style the widgets of
    // later tests.
    qApp->setStyleSheet(QString());
}

// The printed kernel is what a shader is pasted from: every number must be the one used.
TEST(DebugConsole, RandomNormalsPrintsAValidKernel)
{
    QDebugConsole console;
    const QString log = run(console, "rnd_normals");
    ASSERT_TRUE(log.startsWith("float4 rndVectors[32] ={\r\n"));
    ASSERT_TRUE(log.endsWith(";\r\nok. \r\n"));
    // Exactly five decimals, so a printed number is off by at most 0.000005. Text such as "nan"
    // does not match and would lower the count of entries.
    const QString number = QStringLiteral("(-?\\d+\\.\\d{5})");
    const QRegularExpression entry("float4\\(" + number + ", " + number + ", " + number + ", " + number + "\\)");
    // Anchored at the end of the log: the closing brace, the sum and the final ok line must follow
    // each other directly.
    const QRegularExpression sum("\\};\\r\\nfloat weightSum = " + number + ";\\r\\nok\\. \\r\\n$");
    const QRegularExpressionMatch total = sum.match(log);
    ASSERT_TRUE(total.hasMatch());

    int entries = 0;
    double weightSum = 0.0;
    for (auto it = entry.globalMatch(log); it.hasNext(); ++entries) {
        const QRegularExpressionMatch m = it.next();
        const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble(), z = m.captured(3).toDouble();
        const double w = m.captured(4).toDouble();
        EXPECT_LE(std::abs(x), 1.0);
        EXPECT_LE(std::abs(y), 1.0);
        EXPECT_GE(z, 0.0);
        EXPECT_LE(z, 1.0);
        const double length = std::sqrt(x * x + y * y + z * z);
        // The weight favours short vectors and those near the z axis: (0.6, 0, 0.8) has length 1
        // and weighs 0.5 + 0.8 = 1.3.
        EXPECT_NEAR(w, (1.5 - length) + z / length, 5e-4) << m.captured(0).toStdString();
        weightSum += w;
    }
    EXPECT_EQ(entries, 32);
    // Commas with a line end stand only between entries, so 32 entries have 31 of them and the
    // last has none.
    EXPECT_EQ(log.count(",\r\n"), 31);
    // Thirty-two rounded weights add up to an error of at most 0.00016, and the printed sum adds
    // 0.000005, which stays below the tolerance.
    EXPECT_NEAR(total.captured(1).toDouble(), weightSum, 3e-4);
}

} // namespace
