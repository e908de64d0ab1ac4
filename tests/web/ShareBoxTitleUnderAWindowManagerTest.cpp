#include "SharedModelFixture.h"

#include "web/QShareConfirm.h"
#include "web/SharedModelActions.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/PlainText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What an X tool says of the window, or empty.
QString askX(const QString& tool, WId window, const QStringList& more = {})
{
    QProcess run;
    run.start(tool, QStringList{"-id", QString::number(window)} + more);
    return run.waitForFinished(10000) ? QString::fromLocal8Bit(run.readAllStandardOutput()) : QString();
}

// The title bar over the window on the screen, from where the X server has the window and
// the frame's extents the window manager announces; empty while it is not framed. (Qt learns
// of the frame only at some later events of the window.)
QRect titleBarOf(WId window)
{
    const QStringList extents = askX("xprop", window, {"_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
    const QString info = askX("xwininfo", window);
    const auto field = [&info](const char* name) {
        const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(name) + ":\\s*(-?\\d+)").match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    if (extents.size() != 4 || extents[2].trimmed().toInt() <= 0 || field("Width") <= 0)
        return {};
    const int left = extents[0].trimmed().toInt(), right = extents[1].trimmed().toInt(), top = extents[2].trimmed().toInt();
    return QRect(field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
                 field("Width") + left + right, top);
}

// The title bar openbox draws above the box, as the screen shows it, once the box is active
// and the bar has stopped changing (the window manager repaints it as it activates the box);
// the box is then answered. Empty when none with the text was framed and active within a
// minute.
class TitleBarGrab {
public:
    explicit TitleBarGrab(const QString& text)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->text() != text)
                return;
            if (m_waited.hasExpired(60000)) {
                box->reject();
                return;
            }
            const QRect bar = box->isActiveWindow() ? titleBarOf(box->winId()) : QRect();
            if (bar.isEmpty())
                return; // not framed or not active yet
            const QImage now = QGuiApplication::primaryScreen()
                                   ->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            if (now == m_last) {
                picture = now;
                m_poll.stop();
                box->accept();
            }
            m_last = now;
        });
        m_poll.start(150);
        m_waited.start();
    }
    QImage picture;

private:
    QTimer m_poll;
    QElapsedTimer m_waited;
    QImage m_last;
};

// The columns of the bar where the title's white letters are (Clearlooks, openbox's default
// theme, writes the active title white on blue), grouped into runs no more than a letter's
// gap apart: the run nearest the bar's middle, [first, last].
std::optional<std::pair<int, int>> titleColumns(const QImage& bar)
{
    std::vector<bool> white(bar.width(), false);
    for (int x = 0; x < bar.width(); ++x)
        for (int y = 0; y < bar.height(); ++y) {
            const QColor pixel = bar.pixelColor(x, y);
            if (pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235)
                white[x] = true;
        }
    std::optional<std::pair<int, int>> best;
    const int middle = bar.width() / 2;
    const auto distance = [middle](std::pair<int, int> run) {
        return middle < run.first ? run.first - middle : middle > run.second ? middle - run.second : 0;
    };
    constexpr int kLetterGap = 6;
    for (int x = 0; x < bar.width();) {
        if (!white[x]) {
            ++x;
            continue;
        }
        std::pair<int, int> run(x, x);
        for (int gap = 0; x < bar.width() && gap <= kLetterGap; ++x) {
            gap = white[x] ? 0 : gap + 1;
            if (white[x])
                run.second = x;
        }
        if (!best || distance(run) < distance(*best))
            best = run;
    }
    return best;
}

// Whether the patch appears in the picture at some place, every pixel within 8 levels.
bool holds(const QImage& picture, const QImage& patch)
{
    for (int dy = 0; dy + patch.height() <= picture.height(); ++dy)
        for (int dx = 0; dx + patch.width() <= picture.width(); ++dx) {
            bool same = true;
            for (int y = 0; same && y < patch.height(); ++y)
                for (int x = 0; same && x < patch.width(); ++x) {
                    const QColor a = picture.pixelColor(dx + x, dy + y), b = patch.pixelColor(x, y);
                    same = std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8
                           && std::abs(a.blue() - b.blue()) <= 8;
                }
            if (same)
                return true;
        }
    return false;
}

// Run by ProgramRunUnderAWindowManager on an X server of its own with openbox managing the
// windows, with HOMEDESIGN_UNDER_WINDOW_MANAGER set; skipped elsewhere. The windows have the
// program's look: its font and style sheet.
class UnderOpenbox : public SharedModelFixture {
protected:
    void SetUp() override
    {
        SharedModelFixture::SetUp();
        if (qEnvironmentVariableIsEmpty("HOMEDESIGN_UNDER_WINDOW_MANAGER"))
            GTEST_SKIP() << "run under a window manager by ProgramRunUnderAWindowManager";
        setAppDir(QCoreApplication::applicationDirPath());
        applyAppStyle(*qApp);
        setAppDir(programFolder.path());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        SharedModelFixture::TearDown();
    }
};

class ShareBoxTitleTest : public UnderOpenbox {};
class ShareDialogUnderAWindowManagerTest : public UnderOpenbox {};

} // namespace

// The share's success box ("模型分享成功", no title of its own) was as narrow as its text, and
// openbox cut the program's name in its title bar to "D... vo". The title as openbox draws it
// over a box wide enough for anything is looked for, letter for letter, in the bar over the
// success box.
TEST_F(ShareBoxTitleTest, UnderAWindowManagerTheShareSuccessBoxShowsTheProgramsNameWhole)
{
    // The program's name, which it takes from its file.
    const QString name = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Domivo"));

    importSharedMeshModel(object);
    const QString thumb0 = programFolder.filePath("t0.png"), thumb1 = programFolder.filePath("t1.png");
    writeFileBytes(colourPng(Qt::red), thumb0);
    writeFileBytes(colourPng(Qt::green), thumb1);
    QImage shared, wide;
    {
        TitleBarGrab grab(QStringLiteral("模型分享成功"));
        EXPECT_TRUE(shareCustomModel(nullptr, object, QStringLiteral("北欧风实木"), thumb0, thumb1));
        shared = grab.picture;
    }
    {
        const QString text = QStringLiteral("一个足够宽的提示框，标题栏放得下任何标题，用来对照标题栏里的字");
        TitleBarGrab grab(text);
        showPlainMessage(nullptr, QMessageBox::Information, QString(), text);
        wide = grab.picture;
    }
    QGuiApplication::setApplicationDisplayName(name);
    ASSERT_FALSE(shared.isNull()) << "no success box within a minute";
    ASSERT_FALSE(wide.isNull()) << "no wide box within a minute";
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(artefacts);
    shared.save(artefacts + "/share-success-title-bar.png");
    wide.save(artefacts + "/share-wide-box-title-bar.png");

    const auto title = titleColumns(wide);
    ASSERT_TRUE(title.has_value()) << "no title letters over the wide box";
    const QImage letters = wide.copy(title->first - 1, 0, title->second - title->first + 3, wide.height());
    letters.save(artefacts + "/share-title-letters.png");
    EXPECT_TRUE(holds(shared, letters)) << "the success box's title bar does not show the title whole: see "
                                        << artefacts.toStdString() << "/share-success-title-bar.png";
}

// The share dialog (分享模型) offered maximise, and maximised it left its controls in its
// top-left corner. It keeps the size its controls are placed for: openbox offers it neither
// maximise nor a resize.
TEST_F(ShareDialogUnderAWindowManagerTest, TheDialogKeepsItsSizeAndOffersNoMaximise)
{
    const auto thumbnail = [](const QVector3D&, const QString& path) { return writeFileBytes(colourPng(Qt::gray), path); };
    QShareConfirm dialog(nullptr, object, thumbnail);
    dialog.show();
    // What openbox lets the user do with the window, once it has framed it.
    QString actions;
    const bool framed = QTest::qWaitFor([&] {
        actions = askX("xprop", dialog.winId(), {"_NET_WM_ALLOWED_ACTIONS"});
        return actions.contains("_NET_WM_ACTION_CLOSE") && !titleBarOf(dialog.winId()).isEmpty();
    }, 60000);
    // The dialog as the screen shows it with its frame, once two grabs agree.
    const QRect bar = titleBarOf(dialog.winId());
    QImage shown, last;
    QTest::qWaitFor([&] {
        last = shown;
        shown = QGuiApplication::primaryScreen()
                    ->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height() + dialog.height())
                    .toImage();
        return dialog.isActiveWindow() && !shown.isNull() && shown == last;
    }, 10000);
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(artefacts);
    shown.save(artefacts + "/share-confirm-under-openbox.png");
    ASSERT_TRUE(framed) << "not framed within a minute: " << actions.toStdString();
    EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions.toStdString();
}
