/*
 * Checks the help viewer on folders made up for each test and on the shipped pages. A viewer scans
 * the help folder when it is built: it sorts the .htm pages by the number before the first
 * underscore, merges them into pageIndex.xml, loads the pictures and shows the first page. Pages,
 * pictures and index therefore have to be on disk before a viewer is constructed, and building one
 * can rewrite the index. The tests then step through the pages, read the index back, damage the
 * folder on purpose and compare the shipped text with fixed phrases.
 */
#include "PanelFixture.h"

#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "ui/QHelpWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A program folder of its own with an empty "help" folder.
class HelpViewerTest : public ::testing::Test {
protected:
    // The member `app` is constructed before this body runs, so its folder is there to take
    // "help".
    HelpViewerTest() { QDir(app.path("/")).mkdir(QStringLiteral("help")); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(app.path("/help/") + name);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded. The file is closed, and so flushed, when `file` goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void page(const QString& name, const QString& body) const
    {
        // The page names no charset, so Chinese text in a body also checks that the viewer reads
        // UTF-8.
        write(name, ("<html><body>" + body + "</body></html>").toUtf8());
    }
    void picture(const QString& name, const QColor& colour) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        // The format is named, so the content is PNG whatever the case of the file's suffix; only
        // the name differs between the pictures.
        ASSERT_TRUE(image.save(app.path("/help/") + name, "PNG"));
    }
    QByteArray index() const { return readFileBytes(app.path("/help/pageIndex.xml")); }

    static QStringList names(const QHelpWidget& viewer)
    {
        QStringList result;
        for (const HelpFileEntry& entry : viewer.entries())
            result << entry.fileName;
        return result;
    }
    // The plain text without blanks at its ends, so an empty page and no page both give an empty
    // string.
    static QString shown(const QHelpWidget& viewer) { return viewer.document()->toPlainText().trimmed(); }

    // The document as the view draws it.
    static QImage drawn(QHelpWidget& viewer)
    {
        QImage image(500, 400, QImage::Format_RGB32);
        // A new QImage holds undefined pixels; without the fill, leftover memory could match the
        // colour looked for.
        image.fill(Qt::white);
        QPainter painter(&image);
        // Draws the document itself, so no window has to be shown and no scroll position plays a
        // part.
        viewer.document()->drawContents(&painter);
        return image;
    }
    // Only an exact match counts, which suits the solid fills of picture(); a blended edge pixel
    // would not be found.
    static bool shows(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    TempAppDir app;
};

TEST(HelpPageOrder, NumberBeforeTheFirstUnderscore)
{
    // "2_3_c.htm" gives 2 because only the first underscore counts. "nan" and "inf" would convert
    // to floats but must give 0: a NaN compares false with everything and would upset the sort.
    // Negative numbers are kept, so such a page comes before the unnumbered ones.
    const struct {
        const char* name;
        float order;
    } cases[] = {
        {"3_a.htm", 3}, {"10_b.htm", 10}, {"1.5_half.htm", 1.5f}, {"x.htm", 0}, {"_a.htm", 0},
        {"7.htm", 0},   // no underscore: the whole name is no number
        {"2_3_c.htm", 2}, {"nan_x.htm", 0}, {"inf_x.htm", 0}, {"-1_x.htm", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpPageOrder(QString::fromLatin1(c.name)), c.order) << c.name;
}

TEST(HelpPageIndex, WrittenPagesReadBackAsTheyWere)
{
    TempAppDir app;
    HelpPageList pages;
    // The quotes, angle brackets and ampersand have to be escaped in an XML attribute. The other
    // two pages show that an empty title and an empty file name survive as well.
    for (const auto& [name, title] : {std::pair<QString, QString>{"1_开始.htm", "引号\"<与>&"},
                                      {"2_b.htm", ""}, {"", "无文件"}}) {
        pages.emplace_back(new HelpPage);
        pages.back()->fileName = name;
        pages.back()->title = title;
    }
    const QString path = app.path("/pageIndex.xml");
    ASSERT_TRUE(saveHelpPageIndex(pages, path));
    HelpPageList read;
    loadHelpPageIndex(read, path);
    // The sizes have to agree before the loop, which indexes both lists by the same number.
    ASSERT_EQ(read.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(read[i]->fileName, pages[i]->fileName);
        EXPECT_EQ(read[i]->title, pages[i]->title);
    }
    // Saving does not create missing folders; it reports the failure by its result.
    EXPECT_FALSE(saveHelpPageIndex(pages, app.path("/no/such/folder/pageIndex.xml")));
}

TEST_F(HelpViewerTest, PagesInNumericOrderAndOnlyLowerCaseHtm)
{
    page("10_b.htm", "ten");
    page("3_a.htm", "three");
    page("x.htm", "unnumbered");
    page("nan_n.htm", "not a number");
    // Qt's name filters ignore case unless told otherwise, so leaving out .HTM takes a filter or
    // check that respects case.
    page("4_upper.HTM", "upper");
    page("5_long.html", "long");
    write("6_notes.txt", "text");
    QHelpWidget viewer;
    // As text "10_b.htm" would come before "3_a.htm"; as numbers 3 precedes 10. The first two both
    // have order 0 and come out by name.
    EXPECT_EQ(names(viewer), (QStringList{"nan_n.htm", "x.htm", "3_a.htm", "10_b.htm"}));
    // The path starts at the program folder and is no path on the disk; app.path() turns it into
    // one.
    EXPECT_EQ(viewer.entries()[2].path, "/help/3_a.htm");
    EXPECT_EQ(viewer.entries()[3].order, 10.0f);
    EXPECT_EQ(viewer.currentIndex(), 0);
    EXPECT_EQ(shown(viewer), "not a number");
    EXPECT_EQ(viewer.versionLabel()->text(), QStringLiteral("筑栖 2.0.9.1"));
    EXPECT_EQ(viewer.size(), QSize(555, 479));
}

TEST_F(HelpViewerTest, ButtonsStepThroughThePagesAndStopAtTheEnds)
{
    page("1_a.htm", "第一页");
    page("2_b.htm", "第二页");
    page("3_c.htm", "第三页");
    QHelpWidget viewer;
    const auto click = [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    // The button is disabled on the first page, so the click does nothing and the index cannot
    // fall below 0.
    click(viewer.previousButton());
    EXPECT_EQ(viewer.currentIndex(), 0);
    EXPECT_EQ(shown(viewer), QStringLiteral("第一页"));
    click(viewer.nextButton());
    click(viewer.nextButton());
    EXPECT_EQ(shown(viewer), QStringLiteral("第三页"));
    // One click more than there are pages to go to: the index stays at 2, the last of three.
    click(viewer.nextButton());
    EXPECT_EQ(viewer.currentIndex(), 2);
    EXPECT_EQ(shown(viewer), QStringLiteral("第三页"));
    click(viewer.previousButton());
    EXPECT_EQ(viewer.currentIndex(), 1);
    EXPECT_EQ(shown(viewer), QStringLiteral("第二页"));
    EXPECT_EQ(viewer.textEdit()->document(), viewer.document());
    EXPECT_TRUE(viewer.textEdit()->isReadOnly());
    // With openLinks() off, a click on a link does not make the browser load another source in
    // place of the page.
    EXPECT_FALSE(viewer.textEdit()->openLinks());
}

TEST_F(HelpViewerTest, PagesDrawTheFolderImagesButNotUpperCasePng)
{
    page("1_red.htm", "<p>红</p><img src=\"red.png\">");
    page("2_blue.htm", "<p>蓝</p><img src=\"BLUE.PNG\">");
    picture("red.png", Qt::red);
    picture("BLUE.PNG", Qt::blue);
    QHelpWidget viewer;
    EXPECT_TRUE(shows(drawn(viewer), Qt::red));
    viewer.showNextPage();
    // In plain text an image is an object replacement character, which trimmed() leaves in place,
    // so only the first letter is compared.
    ASSERT_EQ(shown(viewer).left(1), QStringLiteral("蓝"));
    EXPECT_FALSE(shows(drawn(viewer), Qt::blue));
    // Asks the document directly, so the missing blue is known to come from an image that was not
    // loaded and not from the way it was drawn.
    EXPECT_TRUE(viewer.document()->resource(QTextDocument::ImageResource, QUrl("BLUE.PNG")).isNull());
    viewer.showPreviousPage();
    EXPECT_TRUE(shows(drawn(viewer), Qt::red)) << "the images outlive a change of page";
}

TEST_F(HelpViewerTest, IndexListsEveryPageKeepsTitlesAndGonePages)
{
    page("3_a.htm", "a");
    page("10_b.htm", "b");
    page("x.htm", "x");
    // Three entries that test the reading: an escaped title, an element of another name for a page
    // no longer on disk, and an entry without a file name.
    write("pageIndex.xml", QStringLiteral("<HelpPages><HelpPage fileName=\"3_a.htm\" title=\"第三&amp;页\"/>"
                                          "<Other fileName=\"gone.htm\" title=\"旧\"/><HelpPage title=\"无名\"/>"
                                          "</HelpPages>")
                               .toUtf8());
    QHelpWidget viewer;
    // Entries already listed keep their order and titles, and each is written as HelpPage. Pages
    // not yet listed follow in page order, x.htm with 0 before 10_b.htm with 10, with empty
    // titles. 3_a.htm is listed already and is not added again.
    const QByteArray expected = QStringLiteral("<HelpPages>\n"
                                               "\t<HelpPage fileName=\"3_a.htm\" title=\"第三&amp;页\"/>\n"
                                               "\t<HelpPage fileName=\"gone.htm\" title=\"旧\"/>\n"
                                               "\t<HelpPage fileName=\"\" title=\"无名\"/>\n"
                                               "\t<HelpPage fileName=\"x.htm\" title=\"\"/>\n"
                                               "\t<HelpPage fileName=\"10_b.htm\" title=\"\"/>\n"
                                               "</HelpPages>\n\n")
                                    .toUtf8();
    EXPECT_EQ(index(), expected);
    // Three entries read from the file plus two pages added to them.
    ASSERT_EQ(viewer.pages().size(), 5u);
    // The title is held unescaped in memory; "&amp;" exists only in the file.
    EXPECT_EQ(viewer.pages()[0]->title, QStringLiteral("第三&页"));

    // Reads the index the first viewer wrote. Adding pages twice or escaping "&amp;" a second time
    // would show here.
    QHelpWidget again;
    EXPECT_EQ(index(), expected) << "a second viewer changes nothing";
}

TEST_F(HelpViewerTest, UnreadableIndexReadsAsEmptyAndIsWrittenAnew)
{
    // The same result for each row: the one page on disk with an empty title. The row that breaks
    // off gives that page the title "t", so nothing read before the break is kept.
    const QByteArray listed = "<HelpPages>\n\t<HelpPage fileName=\"1_a.htm\" title=\"\"/>\n</HelpPages>\n\n";
    const struct {
        const char* why;
        const char* text; // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not well-formed", "<HelpPages><HelpPage fileName=\"1_a.htm\" title=\"t\">"},
        {"a root without pages", "<HelpPages/>"},
        {"no XML at all", "\xff\xfe garbage"},
    };
    page("1_a.htm", "a");
    for (const auto& c : cases) {
        // The viewer of the row before has written a valid index, which would hide what this row
        // tests.
        QFile::remove(app.path("/help/pageIndex.xml"));
        // Null leaves the file missing, while an empty string writes a file of no bytes; the two
        // are separate cases.
        if (c.text)
            write("pageIndex.xml", c.text);
        QHelpWidget viewer;
        EXPECT_EQ(index(), listed) << c.why;
        EXPECT_EQ(shown(viewer), "a") << c.why;
    }
}

TEST_F(HelpViewerTest, AFailedIndexWriteIsLoggedAndThePagesStillShow)
{
    page("1_a.htm", "a");
    // A folder where the index should be: no file can replace it.
    QDir(app.path("/help")).mkdir(QStringLiteral("pageIndex.xml"));
    QHelpWidget viewer;
    EXPECT_EQ(shown(viewer), "a");
    // The failure shows only in the log, which is looked for in the temporary program folder.
    EXPECT_TRUE(readFileBytes(app.path("/appState/log.txt")).contains("could not write the page index"));
}

TEST_F(HelpViewerTest, WithoutPagesTheViewStaysEmpty)
{
    // A picture alone makes no page, so the list stays empty although the folder is not.
    picture("lonely.png", Qt::red);
    QHelpWidget viewer;
    EXPECT_TRUE(viewer.entries().empty());
    EXPECT_TRUE(shown(viewer).isEmpty());
    viewer.showNextPage();
    viewer.showPreviousPage();
    // The index is 0 here too, with no entry behind it, so it does not by itself prove that there
    // is a page.
    EXPECT_EQ(viewer.currentIndex(), 0);
    // An index is written even with nothing to list, as a bare root element.
    EXPECT_EQ(index(), "<HelpPages/>\n\n");

    // Goes one step further: with the folder itself gone, building a viewer must still work.
    QDir(app.path("/help")).removeRecursively();
    QHelpWidget noFolder;
    EXPECT_TRUE(shown(noFolder).isEmpty());
}

TEST_F(HelpViewerTest, APageThatWentAfterTheScanShowsEmpty)
{
    page("1_a.htm", "a");
    page("2_b.htm", "b");
    QHelpWidget viewer;
    // The list is made when the viewer is built, but a page is read when it is shown. The entry
    // therefore stays and leads to a file that is gone.
    QFile::remove(app.path("/help/2_b.htm"));
    viewer.showNextPage();
    EXPECT_TRUE(shown(viewer).isEmpty());
    // Stepping back shows that the empty page has not upset the list or the index.
    viewer.showPreviousPage();
    EXPECT_EQ(shown(viewer), "a");
}

// The shipped help: Chinese pages, each drawing its own picture, all titled in the index.
TEST(ShippedHelp, EveryPageIsTitledAndDrawsItsPicture)
{
    const QString shipped = QCoreApplication::applicationDirPath() + "/help";
    TempAppDir app;
    QDir(app.path("/")).mkdir(QStringLiteral("help"));
    // The viewer may rewrite the index, so it works on a copy and the shipped folder stays as it
    // is.
    for (const QString& name : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + '/' + name, app.path("/help/") + name));
    // Read before the viewer is built; afterwards the file could already hold what the viewer
    // wrote.
    const QByteArray shippedIndex = readFileBytes(app.path("/help/pageIndex.xml"));

    QHelpWidget viewer;
    // front() and back() below need a list that is not empty.
    ASSERT_GE(viewer.entries().size(), 6u);
    EXPECT_EQ(viewer.entries().front().fileName, "1_start.htm");
    // Sorted as text, "10_export.htm" would come before "1_start.htm", so this also checks the
    // numeric order on the real names.
    EXPECT_EQ(viewer.entries().back().fileName, "10_export.htm");
    EXPECT_EQ(readFileBytes(app.path("/help/pageIndex.xml")), shippedIndex) << "the shipped index is complete";
    for (const HelpPagePtr& page : viewer.pages())
        EXPECT_FALSE(page->title.isEmpty()) << page->fileName.toStdString();

    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    for (const HelpFileEntry& entry : viewer.entries()) {
        SCOPED_TRACE(entry.fileName.toStdString());
        const QByteArray bytes = readFileBytes(app.path(entry.path));
        const QString text = QString::fromUtf8(bytes);
        // Bytes that are not valid UTF-8 decode to a replacement character, which encodes to other
        // bytes, so the round trip gives the same bytes only for valid text.
        EXPECT_EQ(text.toUtf8(), bytes) << "UTF-8";
        // The range is the main block of Chinese characters; a single one is enough.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")))) << "Chinese";
        const QRegularExpressionMatch match = image.match(text);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_TRUE(match.captured(1).endsWith(".png"));
        // The viewer is still on its first page, so this also shows that the pictures of later
        // pages are loaded before those pages are opened.
        EXPECT_FALSE(viewer.document()->resource(QTextDocument::ImageResource, QUrl(match.captured(1))).isNull());
    }

    // The screenshot: the second page, its drawing and its Chinese text.
    QHelpWidget shownFirst;
    shownFirst.show();
    // The scroll bar has its real range only once the window is laid out, so the check for the top
    // waits until then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownFirst));
    EXPECT_EQ(shownFirst.textEdit()->verticalScrollBar()->value(), 0) << "the first page opens at its top";
    viewer.showNextPage();
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.textEdit()->verticalScrollBar()->value(), 0) << "the page opens at its top";
    const QImage shot = viewer.grab().toImage();
    EXPECT_TRUE(keepArtefact(shot, "help_viewer.png"));
    // The wall drawing's green corner dots come only from the picture.
    bool green = false;
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    // Both loops test `green`, so the search stops at the first pixel that fits.
    for (int y = 0; y < rgb.height() && !green; ++y)
        for (int x = 0; x < rgb.width() && !green; ++x) {
            const QColor c = rgb.pixelColor(x, y);
            // A range and not one exact colour, as scaling and smoothing change pixels. White
            // fails on red and black text fails on green, so neither can pass for a dot.
            green = c.green() > 150 && c.red() < 80 && c.blue() > 90 && c.blue() < 150;
        }
    EXPECT_TRUE(green);
}

} // namespace

// The buttons offer only what is there: no 上一篇 on the first page, no 下一篇 on the last.
TEST_F(HelpViewerTest, TheButtonsAreEnabledOnlyWhereThereIsAPageToGoTo)
{
    const struct {
        int pages;
        // The first pair holds before any step and each further pair after one more. Three pages
        // have four pairs, so the last step is taken on the last page and must change nothing.
        std::vector<std::pair<bool, bool>> afterEachNext; // previous, next enabled
    } cases[] = {
        {0, {{false, false}}},
        {1, {{false, false}}},
        {3, {{false, true}, {true, true}, {true, false}, {true, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        // Clears the pages and the index of the round before; otherwise the three-page row would
        // leave files behind for any row added after it.
        for (const QString& name : QDir(app.path("/help")).entryList(QDir::Files))
            QFile::remove(app.path("/help/") + name);
        for (int i = 1; i <= c.pages; ++i)
            page(QString::number(i) + "_p.htm", QString::number(i));
        QHelpWidget viewer;
        for (const auto& [previous, next] : c.afterEachNext) {
            EXPECT_EQ(viewer.previousButton()->isEnabled(), previous) << "page " << viewer.currentIndex();
            EXPECT_EQ(viewer.nextButton()->isEnabled(), next) << "page " << viewer.currentIndex();
            // Called directly and not through the button, as a click on a disabled button would
            // not reach the code at the ends.
            viewer.showNextPage();
        }
        // And back to the first page.
        while (viewer.currentIndex() > 0)
            viewer.showPreviousPage();
        // Holds in each row: with no page or one page the loop above does not run, and with three
        // it steps back from index 2 to 0.
        EXPECT_FALSE(viewer.previousButton()->isEnabled());
    }
}

// What the shipped pages say of the gestures and outcomes that once were wrong, against what
// the program does: the 3D view turns with Alt and the middle button, the layer manager shows
// eyes, the DXF export leaves texts, dimensions and lamps out, the dimension tool works by
// pointing at edges, and logging in is written one way.
TEST(ShippedHelp, PagesNameTheRealGesturesAndOutcomes)
{
    // Reads the shipped files in place, since no viewer is built here that could write an index
    // among them.
    const QDir shipped(QCoreApplication::applicationDirPath() + "/help");
    const auto text = [&](const char* page) { return QString::fromUtf8(readFileBytes(shipped.filePath(page))); };
    // The phrases are matched letter for letter, quotation marks and spaces included, so rewording
    // a help page means changing its row as well. A page may have several rows, and an empty
    // second list forbids nothing.
    const struct {
        const char* page;
        QStringList says;
        QStringList neverSays;
    } pages[] = {
        {"7_view3d.htm", {"按住 Alt 键再按住鼠标中键拖动：旋转视角", "按住鼠标中键拖动：平移", "选取对象"}, {"按住鼠标拖动旋转"}},
        {"8_setting.htm", {"不勾选时按住 Alt 键用中键拖动旋转视角"}, {"而不是左键"}},
        {"6_layer.htm", {"眼睛"}, {"勾选"}},
        // Once the layers take the library's place, only their button brings it back.
        {"6_layer.htm", {"“返回图库”", "左侧面板重新显示图库"}, {}},
        {"1_start.htm", {"“返回图库”"}, {}},
        {"10_export.htm", {"文字、尺寸标注、区域、吊顶、灯具和电路不导出"}, {"标注都会保留"}},
        {"4.5_text_rule.htm",
         {"标尺寸", "只单击空白处不会画出任何尺寸", "按空格键切换", "物件间距", "物体长宽", "画出的每个尺寸都是一步操作，可以撤销"},
         {"不记入撤销"}},
        {"3_door.htm", {"按空格键切换开门的方向", "按 Alt 键"}, {"跟随鼠标"}},
        // A window manager may take Alt and a drag for itself; the right button then turns.
        // Under openbox Alt and the middle button put the window behind the others.
        {"7_view3d.htm", {"窗口管理器", "勾选“鼠标右键旋转视角”，改用右键拖动旋转视角", "放到其他窗口后面"},
         {"而是拖动了整个窗口"}},
        {"8_setting.htm", {"窗口管理器占用了 Alt 键加鼠标拖动时，请勾选此项"}, {}},
        {"7.1_wiring.htm",
         {"“强电布线”", "“配电箱”", "“电路面板”", "“选取布线”", "按 Esc 键结束", "按空格键在五种面板样式之间切换",
          "单击放下一个后工具结束", "“墙上位置”", "单位是毫米", "按 Delete 键删除"},
         {"樯"}},
        // The point gestures with Shift, which window managers leave to the window; the
        // question as the program closes.
        {"7.2_moulding.htm",
         {"“石膏线”", "“踢脚线”", "“编辑轮廓”", "“编辑装饰线轮廓”", "“应用”", "“取消”", "Ctrl+Z", "按 Delete 键删除选中的点",
          "落地的门洞自动断开", "按住 Shift 键在一个点上按下并拖动", "窗口管理器", "关闭程序时"},
         {"按住 Alt 键单击一个点"}},
        {"7.3_sun.htm", {"“环境光参数”", "太阳光颜色", "太阳光方向", "环境光颜色", "太阳光亮度", "“照射方向”", "“实时阴影”"}, {}},
        {"7.4_reflection.htm", {"“创建”", "“隐藏”", "“显示”", "“环境反射 1”", "离地 1.5 米", "勾选“环境反射”", "“反射颜色”"}, {}},
        {"7.5_model.htm",
         {"“导入模型”", "“分享模型”", "“下载模型”", "“下载并使用”", "“我同意设计素材共享协议”", "FBX 7", "系统默认的模型不能分享",
          "无法读取这个 FBX 文件"},
         {}},
    };
    for (const auto& page : pages) {
        const QString body = text(page.page);
        // Without this, an empty page would satisfy every phrase it must not contain.
        ASSERT_FALSE(body.isEmpty()) << page.page;
        for (const QString& said : page.says)
            EXPECT_TRUE(body.contains(said)) << page.page << " should say " << said.toStdString();
        for (const QString& wrong : page.neverSays)
            EXPECT_FALSE(body.contains(wrong)) << page.page << " says " << wrong.toStdString();
    }
    // Goes through all the shipped pages, not just those in the table, and rejects one spelling of
    // the word for logging in. The temporary byte array lives until the end of the whole
    // expression, so the pointer stays valid while text() runs.
    for (const QString& name : shipped.entryList({"*.htm"}, QDir::Files))
        EXPECT_FALSE(text(name.toUtf8().constData()).contains(QStringLiteral("登陆"))) << name.toStdString() << ": 登录";
}
