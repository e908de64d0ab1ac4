#include "BusyBoxDriver.h"
#include "WebTestSupport.h"
#include "foundation/TempAppDir.h"
#include "support/MessageBoxAnswer.h"
#include "web/QFeedback.h"
#include "widgets/QDragLineEdit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
class FeedbackTest : public StandInTest {
protected:
    // Declared before the dialog, so that the directory exists when the dialog is constructed and
    // outlives it.
    TempAppDir app;
    QFeedback dialog;

    void SetUp() override
    {
        StandInTest::SetUp();
        dialog.show();
    }

    // Picks the posts to the feedback address out of everything the service recorded, in the order
    // recorded. An empty list therefore means that no feedback arrived, even if other requests
    // did.
    QList<QJsonObject> feedbackRequests() const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& request : standIn.requests()) {
            if (request.value("path").toString() == QLatin1String("/v2/feedback.ashx"))
                found.append(request);
        }
        return found;
    }

    // Presses the commit button and answers the box it shows.
    MessageBoxAnswer::Seen commit()
    {
        // Must exist before the click: click() returns only after the dialog's handler has run,
        // box included, so an answerer made later would come too late.
        MessageBoxAnswer answer;
        dialog.commitButton()->click();
        return answer.seen();
    }
};

// Keeps the order in which the parts were sent, so comparing against a list checks their order as
// well as their names.
QStringList partNames(const QJsonObject& request)
{
    QStringList names;
    for (const QJsonValue& part : request.value("parts").toArray())
        names << part.toObject().value("name").toString();
    return names;
}

// Gives the first part of that name, or an empty object when there is none. A missing part thus
// reads as size 0, just like an empty one; compare partNames first to tell them apart.
QJsonObject part(const QJsonObject& request, const QString& name)
{
    for (const QJsonValue& value : request.value("parts").toArray()) {
        if (value.toObject().value("name").toString() == name)
            return value.toObject();
    }
    return {};
}
} // namespace

TEST_F(FeedbackTest, FourteenCharactersSendNothingAndKeepTheText)
{
    // Twelve Chinese characters and a space at either end, which makes 14, one short of the 15
    // required.
    const QString text = QStringLiteral(" 还差一个字就够了十四个字 ");
    ASSERT_EQ(text.size(), 14);
    dialog.contentEdit()->setPlainText(text);
    const MessageBoxAnswer::Seen seen = commit();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, QStringLiteral("内容太少了，多说几句吧，要求不少于15个字 (^_^) "));
    EXPECT_EQ(seen.parent, &dialog);
    EXPECT_TRUE(feedbackRequests().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.contentEdit()->toPlainText(), text);
}

TEST_F(FeedbackTest, FifteenChineseCharactersAreSentWithTheirPartsAndClose)
{
    // Fourteen characters here, and the exclamation mark added below makes exactly 15. The service
    // reports sizes in bytes: at three UTF-8 bytes for each character, the content part is 45
    // long.
    const QString text = QStringLiteral("这个软件画墙非常方便好用谢谢");
    ASSERT_EQ(text.size() + 1, 15);
    dialog.contentEdit()->setPlainText(text + QStringLiteral("！"));
    // The length is given because a plain C string would end at the zero: 10 bytes before it, the
    // zero itself and 11 after it make 22. The hash compared below shows that the bytes past the
    // zero arrive too.
    const QByteArray attachment("plan notes\0with a zero", 22);
    const QString path = app.path("/notes");
    writeFileBytes(attachment, path);
    dialog.filePathEdit()->setText(path);

    const MessageBoxAnswer::Seen seen = commit();
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.text, QStringLiteral("感谢您的反馈，我们会尽快处理"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const QList<QJsonObject> sent = feedbackRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(partNames(sent.first()), (QStringList{"content", "orginalPath", "usingId", "attachment"}));
    const QJsonObject file = part(sent.first(), "attachment");
    // The part carries this fixed name although the file is called "notes"; the real path travels
    // in a part of its own.
    EXPECT_EQ(file.value("fileName").toString(), QStringLiteral("unnamed.bin"));
    EXPECT_EQ(file.value("sha256").toString(), sha256(attachment));
    EXPECT_EQ(part(sent.first(), "content").value("size").toInt(), (text + QStringLiteral("！")).toUtf8().size());
    EXPECT_EQ(part(sent.first(), "orginalPath").value("size").toInt(), path.toUtf8().size());
    EXPECT_EQ(part(sent.first(), "usingId").value("size").toInt(), 38);
}

TEST_F(FeedbackTest, ClearedPathSendsAnEmptyPathAndNoAttachment)
{
    dialog.contentEdit()->setPlainText(QStringLiteral("The wall tool is great, thanks."));
    dialog.filePathEdit()->setText(QStringLiteral("/tmp/whatever.txt"));
    // A path is set first so that there is something to clear. The path part is still sent
    // afterwards, with no content, while the attachment part is left out altogether.
    dialog.clearButton()->click();
    commit();
    const QList<QJsonObject> sent = feedbackRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(partNames(sent.first()), (QStringList{"content", "orginalPath", "usingId"}));
    EXPECT_EQ(part(sent.first(), "orginalPath").value("size").toInt(), 0);
}

TEST_F(FeedbackTest, FailedSendKeepsTheDialogAndItsText)
{
    const QString text = QStringLiteral("A long enough message that must survive.");
    // All three rounds use the same dialog, so each failure must leave it open and usable for the
    // next commit.
    for (const char* fault : {"500", "close", "404"}) {
        SCOPED_TRACE(fault);
        const QString scenario = QStringLiteral(R"({"paths": {"/v2/feedback.ashx": {"fault": "%1"}}})").arg(fault);
        ASSERT_TRUE(standIn.setScenario(scenario.toUtf8()));
        dialog.contentEdit()->setPlainText(text);
        const MessageBoxAnswer::Seen seen = commit();
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_FALSE(seen.text.isEmpty()) << "the box says what went wrong";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.contentEdit()->toPlainText(), text);
    }
}

// A slow send used to freeze every window until the service answered. It runs behind the
// busy box. The cancel comes after the service had the message, which the dialog used to keep
// without a word, so that sending it again gave it twice: the user is told it may have
// arrived, and the text stays for them to judge.
TEST_F(FeedbackTest, ASlowSendShowsTheBusyBoxAndItsCancelSaysTheMessageMayHaveArrived)
{
    ASSERT_TRUE(standIn.setScenario(R"({"paths": {"/v2/feedback.ashx": {"fault": "delay", "delayMs": 5000}}})"));
    setHttpTimeouts({2, 10});
    const QString text = QStringLiteral("A long enough message that waits for a slow service.");
    dialog.contentEdit()->setPlainText(text);
    // The driver's clock starts here, and its timers fire inside the event loop that runs during
    // the click. It presses cancel at its first look, from 1000 ms on, that finds the box showing.
    BusyBoxDriver driver(1000);
    const MessageBoxAnswer::Seen seen = commit();
    EXPECT_GE(driver.shownAtMs(), 0) << "the send blocked the windows";
    ASSERT_GE(driver.cancelledAtMs(), 0);
    // Measures from the cancel to the return of the commit, the answered warning included. With
    // the cancel near 1000 ms the commit is back by about 2500 ms, well before the 5000 ms reply.
    EXPECT_LT(driver.nowMs() - driver.cancelledAtMs(), 1500);
    const QList<QJsonObject> sent = feedbackRequests();
    ASSERT_EQ(sent.size(), 1) << "the service has the message although the send was cancelled";
    EXPECT_EQ(part(sent.first(), "content").value("size").toInt(), text.toUtf8().size());
    EXPECT_TRUE(seen.shown) << "a cancelled send said nothing";
    EXPECT_EQ(seen.parent, &dialog);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.title, QStringLiteral("用户反馈"));
    EXPECT_EQ(seen.text, QStringLiteral("已停止等待服务器的答复，但反馈可能已经送达，再次提交可能会重复。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.contentEdit()->toPlainText(), text);
}

TEST_F(FeedbackTest, CancelClosesWithTheAcceptedCodeAndSendsNothing)
{
    dialog.contentEdit()->setPlainText(QStringLiteral("A message that is never sent at all."));
    dialog.cancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancelling leaves the same result code as a successful send, so the code cannot tell them
    // apart; the empty request list does.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(feedbackRequests().isEmpty());
}

TEST_F(FeedbackTest, FileDialogOffersFilesWithoutExtensionAndRemembersItsFolder)
{
    QDir(app.dir.path()).mkdir(QStringLiteral("logs"));
    const QString file = app.path("/logs/README");
    writeFileBytes("no extension", file);
    QStringList filters;
    // Queued before the file dialog opens, because onSelectFileClick() returns only once that
    // dialog has closed. The timer fires in the dialog's own event loop and acts as the user
    // there.
    QTimer::singleShot(50, [&] {
        QFileDialog* fileDialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<QFileDialog*>(widget))
                fileDialog = qobject_cast<QFileDialog*>(widget);
        }
        ASSERT_NE(fileDialog, nullptr);
        filters = fileDialog->nameFilters();
        fileDialog->setDirectory(app.path("/logs"));
        // Typed into the name box as a user would; the folder view fills in only later.
        fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    dialog.onSelectFileClick();
    EXPECT_EQ(dialog.filePathEdit()->text(), file);
    // Also shows that the timer's steps ran, since the list stays empty until they read the
    // filters.
    ASSERT_EQ(filters.size(), 1);
    // The second pattern is the one that lets README through: "*.*" asks for a dot in the name.
    EXPECT_TRUE(filters.first().contains("(*.* *)")) << filters.first().toStdString();
    // The folder alone is remembered, without the file's name, as plain UTF-8 text.
    EXPECT_EQ(readFileBytes(app.path("/appState/feedback_file_select.fdd")), app.path("/logs").toUtf8());
}
