#include "foundation/Files.h"
#include "support/WebStandIn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// The build's program folder, where the test program itself lies.
QString bin()
{
    return QCoreApplication::applicationDirPath();
}

// A program folder of its own: the program follows /proc/self/exe to its folder, so the
// executable is copied there, not linked.
struct ProgramFolder {
    QTemporaryDir dir;
    QProcess process;

    // The folder's name ends in "name" (Chinese folder names are common among users).
    explicit ProgramFolder(const QString& name = QStringLiteral("XXXXXX"))
        : dir(QDir::tempPath() + "/domivo-" + name)
    {
        QFile::copy(bin() + "/Domivo", dir.filePath("Domivo"));
        QFile::copy(bin() + "/fversion.dat", dir.filePath("fversion.dat"));
    }
    ~ProgramFolder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString path(const QString& relative) const { return dir.path() + relative; }

    void start(const QString& platform, const QString& locale = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        if (!locale.isEmpty()) {
            environment.insert("LC_ALL", locale);
            environment.insert("LANG", locale);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(dir.filePath("Domivo"), QStringList());
    }
};

// The id of a viewable top-level X window with exactly this title and more than a pixel
// across (the application's hidden leader window has the program's name too), or empty.
QString viewableWindow(const QString& title)
{
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    const QRegularExpression line("^\\s*(0x[0-9a-f]+) \"" + QRegularExpression::escape(title)
                                  + "\": \\(.*\\)\\s+(\\d+)x(\\d+)", QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(QString::fromUtf8(tree.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.captured(2).toInt() <= 1)
            continue;
        QProcess info;
        info.start("xwininfo", {"-id", match.captured(1)});
        info.waitForFinished(5000);
        if (info.readAllStandardOutput().contains("Map State: IsViewable"))
            return match.captured(1);
    }
    return {};
}

// Where the top-level window with this title sits, from the window tree.
QPoint windowPosition(const QString& title)
{
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    const QRegularExpression line("\"" + QRegularExpression::escape(title)
                                  + R"(": \(.*\)\s+\d+x\d+\+(-?\d+)\+(-?\d+))");
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(tree.readAllStandardOutput()));
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}

QSize screenSize()
{
    QProcess root;
    root.start("xwininfo", {"-root"});
    root.waitForFinished(5000);
    const QString text = QString::fromUtf8(root.readAllStandardOutput());
    const auto number = [&](const char* name) {
        return QRegularExpression(QString(R"(%1: (\d+))").arg(name)).match(text).captured(1).toInt();
    };
    return QSize(number("Width"), number("Height"));
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(100);
    return done();
}
} // namespace

TEST(ProgramRun, FreshFolderGetsItsStateFolderBeforeTheFirstLogLine)
{
    // A Chinese folder name under the plain "C" locale: the program still finds its folder.
    ProgramFolder program(QStringLiteral("家居设计-XXXXXX"));
    ASSERT_TRUE(fileExists(program.path("/Domivo")));
    QFile::remove(program.path("/fversion.dat"));
    program.start("offscreen", "C");
    const QString log = program.path("/appState/log.txt");
    EXPECT_TRUE(waitFor([&] { return readFileBytes(log).startsWith("app is start\r\n"); }, 15000))
        << readFileBytes(log).toStdString();
}

TEST(ProgramRun, ReachesTheWindowTitledDomivoUnderX)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    // The stand-in announces the version the program ships, so nothing is asked.
    QFile::copy(bin() + "/fversion.dat", standIn.programFolder() + "/fversion.dat");
    ProgramFolder program;
    QDir(program.dir.path()).mkdir("appState");
    writeFileBytes(standIn.host().toUtf8() + "\n", program.path("/appState/webhost.txt"));

    program.start("xcb");
    QString window;
    ASSERT_TRUE(waitFor([&] { return !(window = viewableWindow("Domivo")).isEmpty(); }, 15000))
        << "no window titled Domivo within 15 s";

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString shot = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-after-login.png");
    QFile::remove(shot);
    // The window needs a moment to paint its first frame.
    QThread::msleep(500);
    QProcess::execute("import", {"-window", window, shot});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << "screenshot at " << shot.toStdString();
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);

    bool polled = false;
    for (const QJsonObject& request : standIn.requests())
        polled = polled || request.value("path").toString().startsWith("/v2/get_auth_data.ashx");
    EXPECT_TRUE(polled) << "the window came after the login";
    EXPECT_TRUE(readFileBytes(program.path("/appState/log.txt")).startsWith("app is start\r\n"));

    // The login window (252 x 332) was centred on the primary display.
    const QSize screen = screenSize();
    EXPECT_EQ(windowPosition(QStringLiteral("用户登陆")),
              QPoint((screen.width() - 252) / 2, (screen.height() - 332) / 2));
}
