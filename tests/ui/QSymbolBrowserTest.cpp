/*
 * Drives the symbol browser panel through its widgets and slots and checks the lists, the symbol
 * library, the undo history and the icons against one another. The tests share a fixture that puts
 * a fresh browser, with its imported list in front, over the document, library, editor and command
 * history of PanelFixture. Drawings enter either as shipped DXF files through the browser's import
 * or as generated XML loaded into the library. Icons are asked for by reading or painting a list
 * item and arrive later through the event loop, so a test that looks at pixels first asks, then
 * waits in iconsCome(), then reads the icon. Undo tests count steps and use weak references to see
 * when the history lets go of what it holds.
 */
#include "PanelFixture.h"
#include "plan2d/PlanSamples.h"
#include "support/MessageBoxAnswer.h"

#include "ui/QSymbolBrowser.h"
#include "ui/SymbolListItem.h"
#include "ui_QSymbolBrowser.h"

#include "document/home/DesignFile.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "foundation/XmlFile.h"
#include "widgets/FileDialogDirKeeper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <optional>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QToolBox>
#include <QToolButton>

using namespace PlanSamples;

namespace {

// The list's own icon background has to be this very colour: it fills the reference icons compared
// pixel for pixel, and hasPixelsOtherThan() takes a differing pixel as proof that strokes were
// drawn.
const QColor kBackground(48, 48, 48);

QString shippedDxf(const char* name)
{
    return appFilePath(QStringLiteral("/innersymbol/") + QLatin1String(name));
}

// A drawing of `lines` lines across a box of 1,000 millimetres, as a design embeds it.
QByteArray hatch(const char* url, int lines)
{
    QByteArray records;
    // k is 64 bits wide because k * 104729 passes the 32-bit range from k = 20506 on, and the
    // tests ask for up to 199000 lines. The products spread the ends over the box: k = 0 runs from
    // (0, 0) to (500, 1000), k = 1 from (919, 0) to (229, 1000).
    for (qint64 k = 0; k < lines; ++k)
        records += "<DL_LineData x1=\"" + QByteArray::number(k * 7919 % 1000) + "\" y1=\"0\" x2=\""
                   + QByteArray::number((k * 104729 + 500) % 1000) + "\" y2=\"1000\"/>";
    return QByteArray("<SymbolDefine title=\"hatch\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"") + url + "\"><lines>"
           + records + "</lines></DxfSymbol></SymbolDefine>";
}

// The icon as the list's paint drew it before its icons were drawn on worker threads.
QImage paintedIcon(const SymbolDefine& define)
{
    // Size, fill, antialiasing and the arguments of paintIcon() must all match what the worker
    // uses, since the results are compared for equality. The define must have a symbol, which is
    // dereferenced unchecked.
    QPixmap icon(96, 96);
    icon.fill(kBackground);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    DxfSymbol::paintIcon(&painter, define.symbol()->geometry(), 96, 6, define.iconScale());
    // The painter has to let go of the pixmap before its pixels are read.
    painter.end();
    // QImage's comparison fails on differing formats, so both this image and that of iconOf() are
    // brought to ARGB32.
    return icon.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Reading icon() goes through the item's data and so also asks for the icon if nobody has yet.
// Before the icon has come this gives no finished drawing, so callers wait with iconsCome() first.
QImage iconOf(const QListWidgetItem* item)
{
    return item->icon().pixmap(96, 96).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Notes, as the list paints each item, whether the item had its icon then.
class PaintRecorder : public QStyledItemDelegate {
public:
    // The list becomes the recorder's parent and deletes it; setItemDelegate() alone would not
    // take ownership.
    explicit PaintRecorder(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Noted after the base class has painted, so it tells the state at the end of that paint.
        // The cast holds only for a list filled with SymbolListItem, as the browser's imported
        // list is.
        painted.push_back({index.row(), static_cast<SymbolListItem*>(m_list->item(index.row()))->hasIcon()});
    }

    struct Paint {
        int row;
        bool withIcon;
    };
    // Mutable because Qt declares paint() const. Entries stay in paint order, and a test clears
    // them to start a new phase.
    mutable std::vector<Paint> painted;

private:
    QListWidget* m_list;
};

// Gathers what a widget paints.
struct PaintWatch : QObject {
    // The union of the regions of the paint events seen, in the coordinates of the watched widget.
    // It grows until a test resets it.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget; true would swallow the paint and nothing would
        // be drawn.
        return false;
    }
};

} // namespace

// Holds the browser under test and the shorthand the tests use on its two lists. The helpers tell
// library entries apart by pointer, not by title or address.
class SymbolBrowserTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        browser = std::make_unique<QSymbolBrowser>();
        browser->show();
        // Page 1 holds the imported list and page 0 the built-in one. A test that clicks or grabs
        // the built-in list switches the page first.
        browser->form()->toolBox->setCurrentIndex(1);
        // Lets the shown panel be laid out, so that item rectangles and the viewport have their
        // real sizes when a test begins.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The browser works on the library and document of the base fixture, so it ends before
        // they do.
        browser.reset();
        PanelFixture::TearDown();
    }

    QListWidget* sysList() const { return browser->form()->_lstSysIcons; }
    QListWidget* embedList() const { return browser->form()->_lstEmbedIcons; }

    // Imports a shipped drawing and returns its new entry.
    SymbolDefine* import(const char* name)
    {
        // A new entry goes to the end of the list, so the count before the import is the row of
        // the new item: with one entry listed, the new one is row 1. If the list did not grow by
        // exactly one, the result is null, which callers assert on.
        const int before = embedList()->count();
        browser->importDxfFile(shippedDxf(name));
        if (embedList()->count() != before + 1)
            return nullptr;
        return QSymbolBrowser::defineOf(embedList()->item(before));
    }

    // Null when the define is not listed, which tests use to check that an entry has gone. The
    // pointer is compared and never followed.
    QListWidgetItem* embedItemOf(const SymbolDefine* define) const
    {
        for (int i = 0; i < embedList()->count(); ++i)
            if (QSymbolBrowser::defineOf(embedList()->item(i)) == define)
                return embedList()->item(i);
        return nullptr;
    }

    // The define must be listed, as the item is dereferenced unchecked. The old selection is
    // cleared first so that exactly this symbol is chosen, whatever the list's selection mode.
    void selectEmbed(const SymbolDefine* define)
    {
        embedList()->clearSelection();
        embedItemOf(define)->setSelected(true);
    }

    static void clickItem(QListWidget* list, QListWidgetItem* item)
    {
        // visualItemRect() is in viewport coordinates, and a click at an item scrolled out of
        // sight would miss the viewport. The list's page must be the one showing.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // The object refers to its symbol by address, not by pointer. That is why it can outlive the
    // library entry and find its drawing again when the entry returns.
    static HomeObject* objectUsing(const SymbolDefine* define, const Vector2& at)
    {
        return addObject(at, define->symbol()->symbolUrl());
    }

    // Searches for the pointer without following it, so it also answers for an entry that has just
    // been taken out.
    bool inLibrary(const SymbolDefine* define) const
    {
        const auto& library = symbols->symbols();
        return std::find(library.begin(), library.end(), define) != library.end();
    }

    // The plan point at the middle of the view, in metres.
    QPointF viewCentre() const
    {
        // Calls Qt's own mapping by its qualified name. The result is in scene units, 70 to the
        // metre: a centre at scene point (280, 210) is the plan point (4, 3).
        const QPointF scene = view()->QGraphicsView::mapToScene(view()->viewport()->rect().center());
        return scene / 70.0;
    }

    // Runs the event loop until the icons asked for have come.
    static void iconsCome(const SymbolIcons& icons)
    {
        // Icons of a few thousand strokes: only a fault takes a minute.
        const QDeadlineTimer deadline(60000);
        // Finished icons are delivered through the event loop, so the loop has to run here; merely
        // sleeping would leave the count where it is.
        while (icons.underWay() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // A fatal failure in a helper returns from the helper alone; the calling test goes on and
        // fails on its own checks.
        ASSERT_EQ(icons.underWay(), 0u);
    }

    // Null for a while in the test that closes the browser. The list accessors dereference it, so
    // it must be set again before they are used.
    std::unique_ptr<QSymbolBrowser> browser;
};

// The expected rows are the library entries that have a drawing, in library order. Entries with a
// null symbol are left out, and the two lamp titles must not turn up.
TEST_F(SymbolBrowserTest, BuiltInListSkipsTheLampsAndSelectsTheFirst)
{
    std::vector<SymbolDefine*> drawn;
    for (SymbolDefine* define : symbols->symbols())
        if (!define->symbol()->isNull())
            drawn.push_back(define);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(sysList()->count(), static_cast<int>(drawn.size()));
    for (int i = 0; i < sysList()->count(); ++i) {
        QListWidgetItem* item = sysList()->item(i);
        EXPECT_EQ(QSymbolBrowser::defineOf(item), drawn[i]);
        EXPECT_EQ(item->text(), drawn[i]->title());
        EXPECT_NE(item->text(), QStringLiteral("吸顶灯"));
        EXPECT_NE(item->text(), QStringLiteral("射灯"));
        // The exact set of flags: the items can be selected but not edited, dragged or checked.
        EXPECT_EQ(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        EXPECT_EQ(item->isSelected(), i == 0);
    }
    // The front entry of the library thus has a drawing. The removal test relies on this when it
    // makes that entry's symbol the current one.
    EXPECT_EQ(QSymbolBrowser::defineOf(sysList()->item(0)), symbols->symbols().front());
    EXPECT_EQ(embedList()->count(), 0);
    EXPECT_EQ(QSymbolBrowser::instance(), browser.get());
}

TEST_F(SymbolBrowserTest, ScreenshotOfTheBuiltInIcons)
{
    browser->form()->toolBox->setCurrentIndex(0);
    browser->resize(328, 463);
    QApplication::processEvents();
    // The results are dropped on purpose: reading the icon is what asks for it. Painting would ask
    // just for the rows in sight, while the loop below looks at all of them.
    for (int i = 0; i < sysList()->count(); ++i)
        sysList()->item(i)->icon();
    iconsCome(browser->builtInIcons());
    // Grabbed after the wait, or the picture would show placeholders.
    const QImage shot = browser->grab().toImage();
    ASSERT_TRUE(keepArtefact(shot, QStringLiteral("ui_symbol_browser.png")));
    for (int i = 0; i < sysList()->count(); ++i) {
        const QImage icon = sysList()->item(i)->icon().pixmap(96, 96).toImage();
        EXPECT_EQ(icon.size(), QSize(96, 96));
        EXPECT_EQ(icon.pixelColor(0, 0), kBackground);
        EXPECT_TRUE(hasPixelsOtherThan(icon, kBackground)) << sysList()->item(i)->text().toStdString();
    }
}

TEST_F(SymbolBrowserTest, ClickingEitherListSetsTheCurrentSymbolAndImportingDoesNot)
{
    // The import must leave the current symbol alone and announce nothing, so one click in each
    // list accounts for both of the announcements counted at the end.
    DxfSymbol* before = symbols->getCurrentSymbol();
    int announced = 0;
    symbols->currentSymbolChanged.connect([&](DxfSymbol*) { ++announced; });
    SymbolDefine* chair = import("chair.dxf");
    ASSERT_TRUE(chair);
    EXPECT_EQ(symbols->getCurrentSymbol(), before);
    EXPECT_EQ(announced, 0);

    clickItem(embedList(), embedItemOf(chair));
    EXPECT_EQ(symbols->getCurrentSymbol(), chair->symbol());

    browser->form()->toolBox->setCurrentIndex(0);
    QApplication::processEvents();
    // Row 0 is selected from the start, so row 1 makes the click a real change of selection.
    QListWidgetItem* second = sysList()->item(1);
    clickItem(sysList(), second);
    EXPECT_EQ(symbols->getCurrentSymbol(), QSymbolBrowser::defineOf(second)->symbol());
    EXPECT_EQ(announced, 2);
}

TEST_F(SymbolBrowserTest, ImportAddsOneItemWithADrawnIcon)
{
    const size_t librarySize = symbols->symbols().size();
    SymbolDefine* desk = import("desk.dxf");
    ASSERT_TRUE(desk);
    EXPECT_TRUE(desk->isEmbed());
    EXPECT_EQ(symbols->symbols().size(), librarySize + 1);
    QListWidgetItem* item = embedItemOf(desk);
    EXPECT_EQ(item->text(), QStringLiteral("desk"));
    // Asks for the icon; the wait that follows would return at once if nothing were under way.
    item->icon();
    iconsCome(browser->importedIcons());
    EXPECT_TRUE(hasPixelsOtherThan(item->icon().pixmap(96, 96).toImage(), kBackground));
    // librarySize was taken before the import, when the library held built-in entries alone. Two
    // of them have no drawing and are not listed.
    EXPECT_EQ(sysList()->count(), static_cast<int>(librarySize) - 2) << "the built-in list stays";
    ASSERT_TRUE(keepArtefact(browser->grab().toImage(), QStringLiteral("ui_symbol_browser_imported.png")));
}

TEST_F(SymbolBrowserTest, AFileThatIsNoDrawingIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"notes.dxf", "this is a shopping list, not a drawing\n"},
        {"empty.dxf", ""},
        {"missing.dxf", QByteArray()}, // never written
    };
    const size_t librarySize = symbols->symbols().size();
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        // The missing.dxf case keeps its path without a file behind it, unlike empty.dxf, which
        // exists with no bytes. The QFile ends with this block, so the bytes are on disk before
        // the import reads them.
        if (QLatin1String(c.name) != QLatin1String("missing.dxf")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // A new answer for each case, standing before the import because the message box opens
        // inside that call.
        MessageBoxAnswer answer;
        browser->importDxfFile(path);
        EXPECT_TRUE(answer.seen().shown) << c.name;
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
        EXPECT_EQ(answer.seen().title, QStringLiteral("错误"));
        EXPECT_EQ(embedList()->count(), 0) << c.name;
        EXPECT_EQ(symbols->symbols().size(), librarySize) << c.name;
    }
}

// A design holding the drawing would never open again: the import refuses it and says why.
TEST_F(SymbolBrowserTest, ADrawingBeyondWhatADesignMayHoldIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hatch.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n");
    // More lines than the outline of "main.xml" may hold elements.
    const QByteArray line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1000\n21\n1000\n";
    // Each repeat is one LINE entity on layer 0 from (0, 0) to (1000, 1000). Taking the count from
    // outlineLimits() keeps the file over the bound if the limit changes: a line is saved as an
    // element of its own, so the lines alone use up the whole allowance.
    file.write(line.repeated(int(DesignFile::outlineLimits().maxElements)));
    file.write("0\nENDSEC\n0\nEOF\n");
    // Flushes the buffered tail; the import opens the file anew by its path.
    file.close();
    const size_t librarySize = symbols->symbols().size();
    MessageBoxAnswer answer;
    browser->importDxfFile(path);
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answer.seen().text, QStringLiteral("无法导入：这张图纸的线条太多，超出了一个设计能容纳的上限"));
    EXPECT_EQ(embedList()->count(), 0);
    EXPECT_EQ(symbols->symbols().size(), librarySize);
}

TEST_F(SymbolBrowserTest, ASymbolInUseIsKept)
{
    SymbolDefine* chair = import("chair.dxf");
    ASSERT_TRUE(chair);
    // A live object that uses the symbol is what makes the removal refuse.
    objectUsing(chair, {1, 1});
    selectEmbed(chair);

    MessageBoxAnswer answer;
    browser->form()->_btnRemoveDxf->click();
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answer.seen().title, QStringLiteral("移除失败"));
    EXPECT_EQ(answer.seen().text, QStringLiteral("图元已经在文档中使用，请查找引用，并删除所有引用后再移除图元"));
    EXPECT_TRUE(inLibrary(chair));
    EXPECT_TRUE(embedItemOf(chair));
}

// A symbol whose objects were all deleted used to stay for good, saved or not: their deletion
// could be undone. The removal is a step above their deletion, and undo takes it back before it
// reaches theirs, so the objects always come back with their drawing.
TEST_F(SymbolBrowserTest, ASymbolUsedOnlyByDeletedObjectsIsRemovedAndUndoBringsItBackFirst)
{
    SymbolDefine* chair = import("chair.dxf");
    ASSERT_TRUE(chair);
    // Kept to check at the end that undo brings back this same drawing object and not a copy.
    DxfSymbol* drawing = chair->symbol();
    HomeObject* first = objectUsing(chair, {1, 1});
    HomeObject* second = objectUsing(chair, {3, 1});
    editor->selectEntities(std::vector<HomeEntityBase*>{first, second}, false);
    editor->deleteSelection();
    ASSERT_FALSE(first->isAlive());
    QTemporaryDir dir;
    // Saving in between must not change the outcome: the removal is still allowed and still
    // undoable.
    ASSERT_TRUE(doc()->save(dir.filePath(QStringLiteral("saved.homx"))));
    const int steps = commands.undoCount();
    selectEmbed(chair);

    MessageBoxAnswer answer(300);
    browser->onRemoveClick();
    EXPECT_FALSE(answer.seen().shown) << answer.seen().text.toStdString();
    EXPECT_FALSE(inLibrary(chair));
    EXPECT_FALSE(embedItemOf(chair));
    // The history now holds, from the bottom, the import, the deletion and the removal. The first
    // undo below returns the entry while the objects stay dead, the second revives them, and the
    // two redos delete the objects again before the symbol goes.
    EXPECT_EQ(commands.undoCount(), steps + 1);

    commands.undo();
    EXPECT_TRUE(inLibrary(chair));
    EXPECT_FALSE(first->isAlive());
    commands.undo();
    EXPECT_TRUE(first->isAlive());
    EXPECT_TRUE(second->isAlive());
    EXPECT_EQ(symbols->getSymbol(first->symbolUrl()), drawing) << "the objects came back without their drawing";
    commands.redo();
    commands.redo();
    EXPECT_FALSE(inLibrary(chair));
    EXPECT_FALSE(first->isAlive());

    // Clearing the history ends the deleted objects and the removed entry with them.
    WeakRef<HomeObject> deleted(first);
    // Weak references keep nothing alive. After the two redos just the history still holds the
    // objects and the entry, so both must read as empty once it is cleared.
    WeakRef<SymbolDefine> removed(chair);
    commands.clear();
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(removed);
}

TEST_F(SymbolBrowserTest, AnUnusedSymbolLeavesTheLibraryAndTheList)
{
    struct Case {
        bool current;
        bool previewUser;
    };
    // Three passes: the symbol is used by nobody; it is the current symbol; it is used by a
    // preview object, which does not count as a use. In the second pass the removal sets the
    // current symbol to null and announces that once; in the other two the built-in symbol stays
    // current and nothing is announced.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SymbolDefine* keep = import("chair.dxf");
        SymbolDefine* gone = import("desk.dxf");
        ASSERT_TRUE(keep && gone);
        objectUsing(keep, {1, 1});
        DxfSymbol* builtIn = symbols->symbols().front()->symbol();
        // Set before the listener is connected, so that this change is not among those recorded.
        symbols->setCurrentSymbol(c.current ? gone->symbol() : builtIn);
        if (c.previewUser)
            objectUsing(gone, {2, 2})->setPreview(true);
        std::vector<DxfSymbol*> announced;
        symbols->currentSymbolChanged.connect([&](DxfSymbol* s) { announced.push_back(s); });
        selectEmbed(gone);

        MessageBoxAnswer answer(300);
        browser->onRemoveClick();
        EXPECT_FALSE(answer.seen().shown);
        EXPECT_FALSE(inLibrary(gone));
        EXPECT_TRUE(inLibrary(keep));
        ASSERT_EQ(embedList()->count(), 1);
        EXPECT_EQ(QSymbolBrowser::defineOf(embedList()->item(0)), keep);
        EXPECT_EQ(symbols->getCurrentSymbol(), c.current ? nullptr : builtIn);
        EXPECT_EQ(announced, c.current ? std::vector<DxfSymbol*>{nullptr} : std::vector<DxfSymbol*>{});
        // The listener writes to a vector that ends with this pass, so it must be gone before the
        // next pass sets the current symbol.
        symbols->currentSymbolChanged.disconnectAll();

        // Starts an empty design with no embedded symbols, so the next pass again expects a single
        // entry to be left after its removal.
        doc()->clear();
        doc()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
    }
}

// An imported symbol is saved with the design: its import and its removal are each one undo
// step, which takes back exactly that, and the imported list shows the library after each.
TEST_F(SymbolBrowserTest, ImportAndRemovalAreUndoStepsThatTheListFollows)
{
    SymbolDefine* chair = import("chair.dxf");
    ASSERT_TRUE(chair);
    ASSERT_EQ(commands.undoCount(), 1);
    SymbolDefine* desk = import("desk.dxf");
    ASSERT_TRUE(desk);
    ASSERT_EQ(commands.undoCount(), 2);
    // Reads the rows afresh on every call. Comparing the result with imported() checks the order
    // as well as the contents.
    const auto listed = [this] {
        std::vector<SymbolDefine*> shown;
        for (int i = 0; i < embedList()->count(); ++i)
            shown.push_back(QSymbolBrowser::defineOf(embedList()->item(i)));
        return shown;
    };
    // The library's embedded entries in library order, leaving out the built-in ones that share
    // the same container.
    const auto imported = [this] {
        std::vector<SymbolDefine*> entries;
        for (SymbolDefine* define : symbols->symbols())
            if (define->isEmbed())
                entries.push_back(define);
        return entries;
    };
    // Taken before the removal, to watch whether the history keeps the entry alive without the
    // library.
    WeakRef<SymbolDefine> removed(chair);

    selectEmbed(chair);
    MessageBoxAnswer answer(300);
    browser->onRemoveClick();
    EXPECT_FALSE(answer.seen().shown);
    EXPECT_EQ(commands.undoCount(), 3);
    EXPECT_EQ(imported(), std::vector<SymbolDefine*>{desk});
    EXPECT_EQ(listed(), imported());

    // Undo puts the removed symbol back in its place; the one before it takes back the import.
    commands.undo();
    EXPECT_EQ(imported(), (std::vector<SymbolDefine*>{chair, desk}));
    EXPECT_EQ(listed(), imported());
    commands.undo();
    EXPECT_EQ(imported(), std::vector<SymbolDefine*>{chair});
    EXPECT_EQ(listed(), imported());
    commands.redo();
    EXPECT_EQ(imported(), (std::vector<SymbolDefine*>{chair, desk}));
    EXPECT_EQ(listed(), imported());
    commands.redo();
    EXPECT_EQ(imported(), std::vector<SymbolDefine*>{desk});
    EXPECT_EQ(listed(), imported());

    // The removed symbol lives on with its step and ends with it.
    EXPECT_TRUE(removed);
    commands.clear();
    EXPECT_FALSE(removed);
}

TEST_F(SymbolBrowserTest, RemoveAndSearchLookOnlyAtTheImportedSelection)
{
    SymbolDefine* chair = import("chair.dxf");
    ASSERT_TRUE(chair);
    // An object using the chair gives the search something it could find, so an unselected object
    // at the end shows that the search did not run on the built-in selection.
    HomeObject* object = objectUsing(chair, {1, 1});
    embedList()->clearSelection();
    // The built-in list has a selection while the imported one has none: both slots must then do
    // nothing and show no message.
    sysList()->item(0)->setSelected(true);
    const size_t librarySize = symbols->symbols().size();

    MessageBoxAnswer answer(300);
    browser->onRemoveClick();
    browser->onFindRef();
    EXPECT_FALSE(answer.seen().shown);
    EXPECT_EQ(symbols->symbols().size(), librarySize);
    EXPECT_FALSE(editor->isSelected(object));
}

TEST_F(SymbolBrowserTest, SearchStepsThroughTheObjectsUsingTheSymbol)
{
    SymbolDefine* chair = import("chair.dxf");
    SymbolDefine* desk = import("desk.dxf");
    ASSERT_TRUE(chair && desk);
    HomeObject* first = objectUsing(chair, {1, 1});
    HomeObject* onDesk = objectUsing(desk, {2, 2});
    HomeObject* third = objectUsing(chair, {4, 3});
    HomeObject* deleted = objectUsing(chair, {6, 1});
    // A dead object still refers to the symbol, but the search must pass over it. Without that,
    // the third search would select it instead of finding nothing.
    deleted->setAlive(false);
    selectEmbed(chair);

    browser->form()->_btnFindRef->click();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{first});
    // The tolerance of 0.05 m is 3.5 scene units, which leaves room for the view's whole-pixel
    // scrolling and centre.
    EXPECT_NEAR(viewCentre().x(), 1, 0.05);
    EXPECT_NEAR(viewCentre().y(), 1, 0.05);

    browser->onFindRef();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{third});
    EXPECT_NEAR(viewCentre().x(), 4, 0.05);
    EXPECT_NEAR(viewCentre().y(), 3, 0.05);

    browser->onFindRef();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{third}) << "nothing found, nothing changes";
    EXPECT_NEAR(viewCentre().x(), 4, 0.05);

    // The search that found nothing ended the round, so this one begins again at the first object.
    browser->onFindRef();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{first});

    // Choosing another symbol restarts the search, also when the first comes back.
    selectEmbed(desk);
    browser->onFindRef();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{onDesk});
    // The last search for the chair stopped at the first object, so one that merely carried on
    // would give the third. Getting the first again proves the restart.
    selectEmbed(chair);
    browser->onFindRef();
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{first});
}

TEST_F(SymbolBrowserTest, AfterNewAndOpenTheImportedListIsTheNewDesigns)
{
    SymbolDefine* chair = import("chair.dxf");
    // No object uses the desk, yet it must come back on opening: embedded symbols are saved
    // whether used or not.
    ASSERT_TRUE(import("desk.dxf"));
    objectUsing(chair, {1, 1});
    const int builtIn = sysList()->count();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbols.homx"));
    ASSERT_TRUE(doc()->save(path));
    // Imported after the save, so it must appear neither in the new design nor in the opened one.
    ASSERT_TRUE(import("bathtub.dxf"));

    // New.
    doc()->clear();
    doc()->createDefaults();
    symbols->loadEmbedSymbols(nullptr);
    EXPECT_EQ(embedList()->count(), 0);

    // Open.
    doc()->clear();
    doc()->createDefaults();
    // Loading alone must refresh the list; the test makes no call to the browser here.
    ASSERT_TRUE(doc()->load(path));
    QStringList titles;
    for (int i = 0; i < embedList()->count(); ++i) {
        SymbolDefine* define = QSymbolBrowser::defineOf(embedList()->item(i));
        ASSERT_TRUE(inLibrary(define));
        EXPECT_TRUE(define->isEmbed());
        titles << embedList()->item(i)->text();
    }
    EXPECT_EQ(titles, (QStringList{"chair", "desk"}));
    EXPECT_EQ(sysList()->count(), builtIn);
}

// A design may embed thousands of symbols: opening it draws no icon, and the list asks for
// those its view shows, and the others as they come into sight.
TEST_F(SymbolBrowserTest, OnlyTheIconsInSightAreDrawn)
{
    // Each entry has an address of its own and a single line, so the size of the list is what is
    // tested and not the cost of a drawing.
    QByteArray entries;
    for (int i = 0; i < 2000; ++i)
        entries += "<SymbolDefine title=\"s" + QByteArray::number(i) + "\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"embed:s"
                   + QByteArray::number(i) + ".dxf\"><lines><DL_LineData x1=\"0\" y1=\"0\" x2=\"100\" y2=\"50\"/>"
                   "</lines></DxfSymbol></SymbolDefine>";
    ZipArchive archive;
    archive.addEntry("main.xml", "<HomeDocument docVersion=\"2.0\"><entities/><embedSymbols>" + entries
                                     + "</embedSymbols><envs/><layers/></HomeDocument>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbols.homx"));
    ASSERT_TRUE(archive.save(path));
    doc()->clear();
    doc()->createDefaults();
    ASSERT_TRUE(doc()->load(path));
    ASSERT_EQ(embedList()->count(), 2000);
    // iconAsked() looks without asking. Reading icon() here would itself start a drawing and spoil
    // the check.
    const auto drawn = [this](int row) { return static_cast<SymbolListItem*>(embedList()->item(row))->iconAsked(); };
    for (int row : {0, 1000, 1999})
        EXPECT_FALSE(drawn(row)) << row;

    // Laid out, and painted as the event loop paints it.
    QApplication::processEvents();
    // Grabbing the viewport paints it at once, and that paint is what asks for the icons in sight.
    embedList()->viewport()->grab();
    const QRect sight = embedList()->viewport()->rect();
    int inSight = 0;
    for (int row = 0; row < embedList()->count(); ++row) {
        const bool shown = embedList()->visualItemRect(embedList()->item(row)).intersects(sight);
        inSight += shown;
        // Checked both ways: a row in sight has asked for its icon, and a row out of sight has
        // not.
        EXPECT_EQ(drawn(row), shown) << row;
    }
    EXPECT_GT(inSight, 0);
    // Guards the test itself: if the viewport showed most of the rows, the check above would say
    // little about scrolling.
    EXPECT_LT(inSight, 1000);

    embedList()->scrollToItem(embedList()->item(1999));
    QApplication::processEvents();
    embedList()->viewport()->grab();
    EXPECT_TRUE(drawn(1999));
    iconsCome(browser->importedIcons());
    EXPECT_TRUE(hasPixelsOtherThan(embedList()->item(1999)->icon().pixmap(96, 96).toImage(), kBackground));
}

TEST_F(SymbolBrowserTest, TheImportButtonAsksForADxfFileAndRemembersItsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.dxf"));
    ASSERT_TRUE(QFile::copy(shippedDxf("round_table.dxf"), path));
    const TempAppDir app;
    // Answers the dialog from inside its own loop; a dialog that never comes ends the wait.
    QString filter;
    QElapsedTimer clock;
    clock.start();
    // The click below blocks in the dialog's own event loop, so the dialog has to be answered from
    // a timer. The function looks for a visible QFileDialog and, while there is none, sets itself
    // again every 10 ms for up to 5 seconds.
    std::function<void()> answer = [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<QFileDialog*>(widget))
                dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog) {
            filter = dialog->nameFilters().join(QLatin1Char(';'));
            dialog->setDirectory(dir.path());
            // Typed into the name box: the folder view fills in only later.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (clock.elapsed() < 5000) {
            QTimer::singleShot(10, answer);
        }
    };
    // Must be set before the click, which does not return until the dialog has closed.
    QTimer::singleShot(10, answer);
    browser->form()->_btnImportDxf->click();
    EXPECT_EQ(filter, QStringLiteral("AutoCAD DXF 图纸 (*.dxf)"));
    ASSERT_EQ(embedList()->count(), 1);
    // The title comes from the chosen file's name without its suffix, not from the round_table.dxf
    // it was copied from.
    EXPECT_EQ(embedList()->item(0)->text(), QStringLiteral("table"));
    EXPECT_EQ(readFileBytes(FileDialogDirKeeper::folderFile("dxfimport")), dir.path().toUtf8());
}

// A drawing of many thousand strokes held the list's paint for up to seconds while its icon was
// drawn: the paint shows the placeholder and returns, and each icon, drawn on a worker thread,
// comes through the event loop and repaints its item alone.
TEST_F(SymbolBrowserTest, TheListsPaintDrawsNoIconEachComesLaterAndRepaintsItsItemAlone)
{
    XmlDocument library;
    ASSERT_TRUE(parseXmlBytes("<embedSymbols>" + hatch("embed:light.dxf", 6) + hatch("embed:heavy.dxf", 60000)
                                  + "</embedSymbols>",
                              library));
    // The recorder and the watch are in place before the symbols are loaded, so that the very
    // first paint of each row is noted.
    auto* recorder = new PaintRecorder(embedList());
    embedList()->setItemDelegate(recorder);
    PaintWatch watch;
    embedList()->viewport()->installEventFilter(&watch);
    symbols->loadEmbedSymbols(library.root());
    ASSERT_EQ(embedList()->count(), 2);
    // An empty optional means that the row has not been painted yet. The loop below tests whether
    // there is a value; the flag inside it is read later through the asterisk.
    const auto firstPaint = [&](int row) {
        for (const PaintRecorder::Paint& paint : recorder->painted)
            if (paint.row == row)
                return std::optional<bool>(paint.withIcon);
        return std::optional<bool>();
    };
    // Laid out and painted as the event loop does it.
    const QDeadlineTimer deadline(60000);
    while (!(firstPaint(0) && firstPaint(1)) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_TRUE(firstPaint(0) && firstPaint(1));
    EXPECT_FALSE(*firstPaint(0)) << "painted with its icon";
    EXPECT_FALSE(*firstPaint(1)) << "painted with its icon";

    // Both records start anew, so what follows comes from icons that arrive after the first paint.
    watch.painted = QRegion();
    recorder->painted.clear();
    iconsCome(browser->importedIcons());
    // iconsCome() returns as soon as no icon is under way, when the repaint the last one caused
    // may still be queued.
    QCoreApplication::processEvents();
    // Two pixels of leeway around each item rectangle; a repaint anywhere else in the viewport
    // fails the check.
    const QRegion items = QRegion(embedList()->visualItemRect(embedList()->item(0)).adjusted(-2, -2, 2, 2))
                          + embedList()->visualItemRect(embedList()->item(1)).adjusted(-2, -2, 2, 2);
    // Asked of the heavy row alone, because the light icon may have come and been painted before
    // the record was reset.
    EXPECT_TRUE(watch.painted.intersects(embedList()->visualItemRect(embedList()->item(1))));
    EXPECT_TRUE((watch.painted - items).isEmpty()) << "only the items repaint";
    ASSERT_FALSE(recorder->painted.empty());
    // If the light icon's arrival also repainted the heavy row, that row would be noted here
    // without its icon.
    for (const PaintRecorder::Paint& paint : recorder->painted)
        EXPECT_TRUE(paint.withIcon) << paint.row;
    for (int row : {0, 1}) {
        const QListWidgetItem* item = embedList()->item(row);
        EXPECT_EQ(iconOf(item), paintedIcon(*QSymbolBrowser::defineOf(item))) << row;
    }
    embedList()->viewport()->removeEventFilter(&watch);
    ASSERT_TRUE(keepArtefact(embedList()->viewport()->grab().toImage(), QStringLiteral("ui_symbol_browser_hatches.png")));
}

// Drawn on a worker thread, the icon is the one the list's paint drew, pixel for pixel.
TEST_F(SymbolBrowserTest, TheIconIsTheOneThePaintDrewBefore)
{
    struct Case {
        const char* file;
        float zoom;
    };
    for (const Case c : {Case{"chair.dxf", 1}, Case{"round_table.dxf", 1}, Case{"desk.dxf", 0.5f},
                         Case{"bathtub.dxf", 1.7f}}) {
        SCOPED_TRACE(c.file);
        SymbolDefine* define = import(c.file);
        ASSERT_TRUE(define);
        // Set before the icon is asked for, since the scale goes into the drawing. The reference
        // reads the same value from the define, so 0.5 and 1.7 check that the worker honours it.
        define->setIconScale(c.zoom);
        QListWidgetItem* item = embedItemOf(define);
        item->icon();
        iconsCome(browser->importedIcons());
        const QImage before = paintedIcon(*define);
        EXPECT_TRUE(hasPixelsOtherThan(before, kBackground));
        EXPECT_EQ(iconOf(item), before);
    }
}

// Icons still to come for a list that is cleared, for a design that goes or for a browser that
// ends are drawn for nobody: they are dropped at once, the worker stops, and nothing of them
// reaches a list.
TEST_F(SymbolBrowserTest, IconsStillToComeGoWithTheirList)
{
    XmlDocument heavy;
    XmlDocument light;
    // A third of a second of a worker's time and more.
    ASSERT_TRUE(parseXmlBytes("<embedSymbols>" + hatch("embed:heavy.dxf", 199000) + "</embedSymbols>", heavy));
    ASSERT_TRUE(parseXmlBytes("<embedSymbols>" + hatch("embed:light.dxf", 6) + "</embedSymbols>", light));
    // The three ways a pending icon loses its list. The trace prints them as 0, 1 and 2 in this
    // order.
    enum class Then { ListRebuilt, DesignClosed, BrowserClosed };
    for (const Then then : {Then::ListRebuilt, Then::DesignClosed, Then::BrowserClosed}) {
        SCOPED_TRACE(int(then));
        symbols->loadEmbedSymbols(heavy.root());
        ASSERT_EQ(embedList()->count(), 1);
        // Weak, so that the test does not itself keep the drawing alive; it later shows whether a
        // worker still holds it.
        const std::weak_ptr<const DfxDataClass> drawing =
            QSymbolBrowser::defineOf(embedList()->item(0))->symbol()->sharedGeometry();
        const std::size_t made = browser->importedIcons().made();
        embedList()->item(0)->icon();
        // The heavy drawing must still be in progress here, or the cases below would have nothing
        // to drop.
        ASSERT_EQ(browser->importedIcons().underWay(), 1u);

        switch (then) {
        case Then::ListRebuilt:
            browser->reloadEmbedSymbols();
            break;
        case Then::DesignClosed:
            doc()->clear();
            doc()->createDefaults();
            symbols->loadEmbedSymbols(nullptr);
            break;
        case Then::BrowserClosed:
            browser.reset();
            break;
        }
        if (browser) {
            // Checked without running the event loop: the pending icon is dropped within the call
            // that took its list away.
            EXPECT_EQ(browser->importedIcons().underWay(), 0u);
            browser->importedIcons().finish();
            // The count of finished icons has not moved since before the request, so the drawing
            // was abandoned and not just left undelivered.
            EXPECT_EQ(browser->importedIcons().made(), made) << "the drawing was drawn to its end";
        }
        // Gone from the library, the drawing is held by no worker either.
        symbols->loadEmbedSymbols(nullptr);
        // After a rebuilt list or a closed browser the library still holds the drawing, so it is
        // emptied first; any owner left after that would be a worker.
        EXPECT_TRUE(drawing.expired());

        if (!browser) {
            // Brings back what SetUp() provides, as the rest of the pass, the next one and the
            // list accessors need a browser.
            browser = std::make_unique<QSymbolBrowser>();
            browser->show();
            browser->form()->toolBox->setCurrentIndex(1);
        }
        // The next list's icons are its own.
        symbols->loadEmbedSymbols(light.root());
        embedList()->item(0)->icon();
        // A light drawing must still arrive whole after the drop, which shows that stopping the
        // old work did not stop the new.
        iconsCome(browser->importedIcons());
        EXPECT_EQ(iconOf(embedList()->item(0)), paintedIcon(*QSymbolBrowser::defineOf(embedList()->item(0))));
        // Leaves the library without embedded entries, so that the next pass finds its one heavy
        // symbol in row 0.
        symbols->loadEmbedSymbols(nullptr);
    }
}
