/*
 * Tests the dialog that lists the models shared for a symbol, against the local server. Its
 * constructor fetches the list, fills the table and starts a worker thread that fetches the
 * thumbnails; a list that fails brings up a box and starts no worker. Icons may be checked only
 * after the worker has ended and this thread has processed its events. Choosing a row and
 * accepting leaves the zip's address and the model's id for the caller to read.
 */
#include "SharedModelTestSupport.h"
#include "WebTestSupport.h"
#include "support/MessageBoxAnswer.h"

#include "foundation/QWorkThread.h"
#include "web/QSharedModelBrowser.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

// The space and the Chinese characters make each list request depend on correct encoding of the
// query.
const QString kSymbol = QStringLiteral("/innersymbol/三人 沙发.dxf");

class SharedModelBrowserTest : public StandInTest {
protected:
    static QTableWidget* table(QSharedModelBrowser& browser) { return browser.findChild<QTableWidget*>("_tbModels"); }

    // The colour in the middle of a row's icon in column 1 or 2; invalid for an empty icon.
    static QColor iconColour(QSharedModelBrowser& browser, int row, int column)
    {
        // An empty icon still needs a table item to sit in: a cell without an item would be a null
        // pointer here.
        const QIcon icon = table(browser)->item(row, column)->icon();
        if (icon.isNull())
            return QColor();
        return icon.pixmap(128, 128).toImage().pixelColor(64, 64);
    }

    // Waits (bounded) until the worker has ended and its rows were shown.
    static void waitForThumbnails(QSharedModelBrowser& browser)
    {
        // The worker is found as a child of the browser. These assertions return from this helper
        // only, so a test carries on after a failure here.
        auto* worker = browser.findChild<QWorkThread*>();
        ASSERT_NE(worker, nullptr);
        ASSERT_TRUE(worker->wait(10000));
        // wait() blocks this thread, so results queued for it are delivered only now; without this
        // call the icons could still be empty.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(SharedModelBrowserTest, SeededModelsFillRowsInOrderAndShowTheirThumbnailsRowZeroFirst)
{
    ASSERT_TRUE(standIn.seedModel("红色", kSymbol, "zip", colourPng(Qt::red), colourPng(Qt::darkRed)));
    ASSERT_TRUE(standIn.seedModel("绿色", kSymbol, "zip", colourPng(Qt::green)));
    ASSERT_TRUE(standIn.seedModel("蓝色", kSymbol, "zip", colourPng(Qt::blue), colourPng(Qt::darkBlue)));
    // Belongs to another symbol and must not turn up among the three rows.
    ASSERT_TRUE(standIn.seedModel("other", "/other.dxf", "zip", colourPng(Qt::yellow)));

    QSharedModelBrowser browser(nullptr, kSymbol);
    QSignalSpy shown(&browser, &QSharedModelBrowser::thumbReady);
    QTableWidget* models = table(browser);
    ASSERT_EQ(models->rowCount(), 3);
    EXPECT_EQ(models->item(0, 0)->text(), QStringLiteral("红色"));
    EXPECT_EQ(models->item(2, 0)->text(), QStringLiteral("蓝色"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(models->rowHeight(row), 130);
    // The columns used to be headed "1 2 3 4", beside a header of row numbers.
    QStringList headings;
    for (int column = 0; column < models->columnCount(); ++column)
        headings << (models->horizontalHeaderItem(column) ? models->horizontalHeaderItem(column)->text() : QString());
    EXPECT_EQ(headings, (QStringList{"模型名称", "预览图一", "预览图二", ""}));
    EXPECT_TRUE(models->verticalHeader()->isHidden());
    // isHidden() is used because the browser is not shown yet: isVisible() would be false whether
    // or not the label had been hidden.
    EXPECT_TRUE(browser.findChild<QLabel*>("_lbEmpty")->isHidden());
    waitForThumbnails(browser);
    // One signal for each row, not for each picture: five thumbnails were seeded, and the middle
    // row has only one.
    ASSERT_EQ(shown.size(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(shown[row].at(0).toInt(), row);
    EXPECT_EQ(iconColour(browser, 0, 1), QColor(Qt::red));
    EXPECT_EQ(iconColour(browser, 0, 2), QColor(Qt::darkRed));
    EXPECT_EQ(iconColour(browser, 1, 1), QColor(Qt::green));
    // This model was seeded without a second picture, so its icon stays empty and the colour is
    // invalid.
    EXPECT_FALSE(iconColour(browser, 1, 2).isValid());
    EXPECT_EQ(iconColour(browser, 2, 2), QColor(Qt::darkBlue));

    browser.show();
    // Row 1 is the second model seeded, hence number 2 below; the address is the listed file path
    // with .zip added.
    models->setCurrentCell(1, 0);
    ASSERT_TRUE(keepArtefact(browser.grab().toImage(), "web_shared_model_browser.png"));
    browser.findChild<QPushButton*>("_btnDownload")->click();
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.selectedZipUrl(), QStringLiteral("/shared/2/model.zip"));
    EXPECT_EQ(browser.selectedModelId(), QStringLiteral("2"));
}

TEST_F(SharedModelBrowserTest, DownloadIsDisabledWithoutACurrentRowAndCancelRemembersNothing)
{
    ASSERT_TRUE(standIn.seedModel("one", kSymbol, "zip"));
    QSharedModelBrowser browser(nullptr, kSymbol);
    auto* download = browser.findChild<QPushButton*>("_btnDownload");
    EXPECT_FALSE(download->isEnabled());
    // A disabled button ignores click(), so the slot is called directly to show that it checks for
    // a current row itself.
    browser.onDownloadClick();
    EXPECT_NE(browser.result(), QDialog::Accepted);
    // With a row chosen, the empty address and id further down show that they are filled on
    // accepting and not on selecting.
    table(browser)->setCurrentCell(0, 0);
    EXPECT_TRUE(download->isEnabled());
    browser.findChild<QPushButton*>("_btnCancel")->click();
    EXPECT_EQ(browser.result(), QDialog::Rejected);
    EXPECT_TRUE(browser.selectedZipUrl().isEmpty());
    EXPECT_TRUE(browser.selectedModelId().isEmpty());
}

// An empty list used to be a blank table: the user could not tell it from one still loading.
TEST_F(SharedModelBrowserTest, AnEmptyListSaysSoAndStillStartsAndEndsTheWorker)
{
    // Set up before the browser, because the constructor is where a box for a failed list would
    // appear.
    MessageBoxAnswer answer(300);
    QSharedModelBrowser browser(nullptr, "/nobody.dxf");
    EXPECT_EQ(table(browser)->rowCount(), 0);
    // A list with no models is a success, so a worker is started even though it has nothing to
    // fetch.
    waitForThumbnails(browser);
    EXPECT_FALSE(answer.seen().shown);
    browser.show();
    const QLabel* empty = browser.findChild<QLabel*>("_lbEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("还没有人分享这个物件的模型"));
    EXPECT_TRUE(table(browser)->viewport()->rect().contains(empty->geometry())) << "inside the list";
    ASSERT_TRUE(keepArtefact(browser.grab().toImage(), "web_shared_model_browser_empty.png"));
}

TEST_F(SharedModelBrowserTest, ListsThatFailShowACriticalBoxAndAnEmptyTable)
{
    // In the last of these the whole XML arrives but is shorter than its announced length; that
    // too counts as a failed list, and its rows are not used.
    for (const char* fault : {"404", "500", "malformed-xml", "empty-body", "close", "length-above-body"}) {
        ASSERT_TRUE(standIn.setScenario(QByteArray(R"({"paths":{"/v2/get_shared_model_info.ashx":{"fault":")")
                                        + fault + "\"}}}"));
        // Must exist before the browser: the box opens inside the constructor, which does not
        // return until it is answered.
        MessageBoxAnswer answer;
        QSharedModelBrowser browser(nullptr, kSymbol);
        EXPECT_TRUE(answer.seen().shown) << fault;
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical) << fault;
        EXPECT_EQ(table(browser)->rowCount(), 0) << fault;
        // Unlike an empty list, a failed one leaves no worker behind.
        EXPECT_EQ(browser.findChild<QWorkThread*>(), nullptr) << fault;
    }
}

TEST_F(SharedModelBrowserTest, ChildrenThatAreNoUsableModelsAreSkipped)
{
    // An unknown symbol gives an empty table and a finished worker, so the replies handed in below
    // are the only source of rows.
    QSharedModelBrowser browser(nullptr, "/nobody.dxf");
    waitForThumbnails(browser);
    // Two of nine children are kept, the first and the last, so a bad entry does not end the
    // reading, and rows count kept models only. Dropped are those lacking a title, path or id, and
    // paths that do not start with a slash, climb with dots or hold a question mark or hash.
    // Adding .zip to "/shared/5/model?x=1" would put the suffix into the query and ask for another
    // file.
    browser.onModelListReply(R"(<list>
        <m title="good" filePath="/shared/9/model" id="9"/>
        <m filePath="/shared/1/model" id="1"/>
        <m title="t" id="2"/>
        <m title="t" filePath="/shared/3/model"/>
        <m title="t" filePath="shared/4/model" id="4"/>
        <m title="t" filePath="/shared/5/model?x=1" id="5"/>
        <m title="t" filePath="/shared/6/model#a" id="6"/>
        <m title="t" filePath="/shared/../../etc/model" id="7"/>
        <m title="好" filePath="/shared/8/model" id="8"/>
    </list>)", false);
    QTableWidget* models = table(browser);
    ASSERT_EQ(models->rowCount(), 2);
    EXPECT_EQ(models->item(0, 0)->text(), QStringLiteral("good"));
    EXPECT_EQ(models->item(1, 0)->text(), QStringLiteral("好"));

    MessageBoxAnswer answer;
    // This parses as XML and its root has children, but none is a model, so it is reported as an
    // error and not taken for an empty list.
    browser.onModelListReply("<html><head/><body><p>Not Found</p></body></html>", false);
    EXPECT_TRUE(answer.seen().shown);
}

TEST_F(SharedModelBrowserTest, ThumbnailsThatCannotBeShownLeaveEmptyIcons)
{
    // The first thumbnail is no picture; the second claims 20000 by 20000 pixels, about 1.6 GB
    // once decoded at four bytes a pixel. Both must end as empty icons and leave the next row to
    // load as usual.
    ASSERT_TRUE(standIn.seedModel("bad", kSymbol, "zip", "not a png at all", pngDeclaring(20000, 20000)));
    ASSERT_TRUE(standIn.seedModel("slow", kSymbol, "zip", colourPng(Qt::cyan), colourPng(Qt::magenta)));
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/shared/2/model_thumb0.png":{"fault":"delay","delayMs":2000},
                                                 "/v2/shared/2/model_thumb1.png":{"fault":"404"}}})"));
    // Set before the browser exists, because its constructor sends the first request. The limits
    // have to leave room for the 2000 ms delay, since the late picture is still expected to show.
    setHttpTimeouts({5, 5});
    QSharedModelBrowser browser(nullptr, kSymbol);
    waitForThumbnails(browser);
    EXPECT_FALSE(iconColour(browser, 0, 1).isValid());
    EXPECT_FALSE(iconColour(browser, 0, 2).isValid());
    EXPECT_EQ(iconColour(browser, 1, 1), QColor(Qt::cyan));
    EXPECT_FALSE(iconColour(browser, 1, 2).isValid());
}

TEST_F(SharedModelBrowserTest, ClosingWhileThumbnailsArriveEndsTheWorkerAtOnce)
{
    ASSERT_TRUE(standIn.seedModel("a", kSymbol, "zip", colourPng(Qt::red), colourPng(Qt::red)));
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/shared/1/model_thumb0.png":{"fault":"trickle","bytes":10}}})"));
    // Held by pointer so that the destructor can be run, and timed, at a chosen moment.
    auto browser = std::make_unique<QSharedModelBrowser>(nullptr, kSymbol);
    // Closed once the trickle is under way, however late a loaded machine asks for it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonObject& request : standIn.requests())
            if (request.value("path").toString() == "/v2/shared/1/model_thumb0.png")
                return true;
        return false;
    }, 60000)) << "the thumbnail was never asked for";
    QElapsedTimer clock;
    clock.start();
    // The destructor has to stop a worker that is in the middle of a slow transfer; waiting for
    // the picture to finish trickling in would break the limit below.
    browser.reset();
    EXPECT_LT(clock.elapsed(), 500);
}
