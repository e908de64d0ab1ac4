/*
 * Drives a main window through new, open, save and close, and checks the files on disk, the path,
 * the title, the modified mark, the recent list and the boxes shown. The answers to modal boxes
 * and dialogs are queued in a ModalScript before the action that raises them, as the action blocks
 * while a box is open; a SeenBox keeps what its box showed. Work that goes on after a call returns
 * has to be awaited with waitForWork() before its results are read. Helpers in the middle write
 * damaged design files and deliver a drop for the test that tries them all.
 */
#include "MainWindowFixture.h"

#include "document/ZipTestSupport.h"
#include "document/contents/HomeText.h"
#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "foundation/Files.h"
#include "foundation/PictureSize.h"
#include "plan2d/Home2DView.h"
#include "render/engine/IView3DService.h"
#include "support/FakeHome.h"
#include "ui/Q2DMainFrame.h"
#include "ui/RecentFile.h"
#include "widgets/FileDialogDirKeeper.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>
#include <functional>
#include <vector>
#include <unistd.h>

using MainWindowFile = MainWindowFixture;

TEST_F(MainWindowFile, SavePromptAsksWithItsTextsAndCancelKeepsEverything)
{
    // The pillar is the unsaved change that makes the close ask.
    addPillar();
    SeenBox seen;
    ModalScript script;
    script.then(pressInBox(&seen, QMessageBox::Cancel));

    EXPECT_FALSE(closeWindow());

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("您的设计文档已经修改，而且未保存"));
    EXPECT_EQ(seen.informativeText, QStringLiteral("是否需要保存设计文档"));
    EXPECT_EQ(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Save);
    EXPECT_TRUE(window->isVisible());
    // Both frames are checked as well as the window, so a close that had begun to take things down
    // before the answer would show.
    EXPECT_NE(window->frame2D(), nullptr);
    EXPECT_NE(window->frame3D(), nullptr);
    EXPECT_EQ(aliveEntities(), 1);
}

TEST_F(MainWindowFile, SaveChosenInThePromptThenCancelledDialogKeepsTheWindow)
{
    addPillar();
    SeenBox seen;
    ModalScript script;
    // The empty string ends the file dialog without a choice. Save was pressed but nothing got
    // written, so the close has to count as cancelled.
    script.then(pressInBox(&seen, QMessageBox::Save)).then(chooseInDialog(QString()));

    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModified());

    // New and Open ask the same way and must not go on either.
    ModalScript again;
    // Two rounds of prompt and dialog, the first for maybeSave() and the second for newDesign().
    again.then(pressInBox(&seen, QMessageBox::Save)).then(chooseInDialog(QString()));
    again.then(pressInBox(&seen, QMessageBox::Save)).then(chooseInDialog(QString()));
    bool proceeded = false;
    // The callback is what would go on to replace the design, so it must not run after a save that
    // was given up.
    window->maybeSave([&proceeded] { proceeded = true; });
    waitForWork();
    EXPECT_FALSE(proceeded);
    newDesign();
    EXPECT_EQ(again.pending(), 0);
    EXPECT_EQ(aliveEntities(), 1);
}

TEST_F(MainWindowFile, SaveAsWritesTheDesignTheRecentListAndTheDialogFolder)
{
    QDir(appDir.path("/")).mkdir(QStringLiteral("Designs"));
    const QString file = appDir.path("/Designs/Flat One.homx");
    addPillar();
    ModalScript script;
    script.then(chooseInDialog(file));
    window->onSaveAs();
    waitForWork();

    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(window->path(), file);
    // The recent list holds the path in lower case, while the window keeps the spelling that was
    // chosen. With a single entry the file is just that path, with no line end.
    EXPECT_EQ(readFileBytes(RecentFile::filePath()), file.toLower().toUtf8());
    EXPECT_EQ(readFileBytes(FileDialogDirKeeper::folderFile("homedocselect")), appDir.path("/Designs").toUtf8());
    EXPECT_EQ(window->mainMenu()->actions().last()->text(), file.toLower());

    // A design with a path saves in place, and the recent list stays as it is.
    addPillar();
    // A marker in place of the real list: if the save in place rewrote the recent file, the marker
    // would be gone.
    writeFileBytes(QByteArray("/elsewhere.homx"), RecentFile::filePath());
    window->onSave();
    waitForWork();
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(readFileBytes(RecentFile::filePath()), QByteArray("/elsewhere.homx"));
}

// The open and save dialogs used to start in the working folder, the program's own, which an
// update replaces, and named the design files in English. They start in the user's documents
// until a folder has been used, and then where the last one ended.
TEST_F(MainWindowFile, OpenAndSaveDialogsStartInTheDocumentsFolderAndNameTheFilesInChinese)
{
    // The documents folder gets a name that is not the English one, so a start folder built from a
    // fixed "Documents" would not pass.
    FakeHome home;
    home.setDocumentsFolder(QStringLiteral("文档"));
    QDir(home.dir.path()).mkpath(QStringLiteral("设计"));
    const QString file = home.path(QStringLiteral("/设计/一室.homx"));
    struct Seen {
        QString folder;
        QStringList filters;
    };
    // Wraps the choosing step and notes the dialog's folder and filters first, since choosing ends
    // the dialog and may change its folder. The Seen must outlive the script that runs the step.
    const auto look = [](Seen* seen, const QString& choose) {
        const ModalScript::Step choosing = chooseInDialog(choose);
        return [seen, choosing](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                seen->folder = dialog->directory().absolutePath();
                seen->filters = dialog->nameFilters();
            }
            choosing(modal);
        };
    };
    const QStringList designFiles{QStringLiteral("家装设计文件 (*.homx)")};

    Seen open;
    {
        ModalScript script;
        script.then(look(&open, QString()));
        window->onOpen();
    }
    EXPECT_EQ(open.folder, home.path(QStringLiteral("/文档")));
    EXPECT_EQ(open.filters, designFiles);

    addPillar();
    Seen save;
    {
        ModalScript script;
        script.then(look(&save, file));
        window->onSaveAs();
        waitForWork();
    }
    ASSERT_EQ(window->path(), file);
    // Nothing was chosen in the open dialog, so the save dialog still starts in the documents
    // folder.
    EXPECT_EQ(save.folder, home.path(QStringLiteral("/文档")));
    EXPECT_EQ(save.filters, designFiles);

    Seen next;
    {
        ModalScript script;
        script.then(look(&next, QString()));
        window->onOpen();
    }
    // The save ended in another folder, and the open dialog now starts there: the two kinds of
    // dialog share one remembered folder.
    EXPECT_EQ(next.folder, home.path(QStringLiteral("/设计")));
}

TEST_F(MainWindowFile, FailedSaveSaysSoAndKeepsTheMarkThePathAndTheRecentList)
{
    // Folders the design cannot be written into. A read-only folder stops everyone but the
    // superuser, so it is tried only without root rights.
    QStringList targets{appDir.path("/missing-folder/a.homx")};
    if (geteuid() != 0) {
        QDir(appDir.path("/")).mkdir(QStringLiteral("readonly"));
        QFile::setPermissions(appDir.path("/readonly"), QFile::ReadOwner | QFile::ExeOwner);
        targets << appDir.path("/readonly/a.homx");
    }

    addPillar();
    const QByteArray recentBefore = readFileBytes(RecentFile::filePath());
    for (const QString& target : targets) {
        SeenBox seen;
        ModalScript script;
        // Each target takes two modals: the dialog that accepts the path, then the error box once
        // the write has failed.
        script.then(chooseInDialog(target)).then(pressInBox(&seen, QMessageBox::Ok));
        window->onSaveAs();
        waitForWork();

        EXPECT_EQ(script.pending(), 0) << target.toStdString();
        EXPECT_EQ(seen.title, QStringLiteral("错误")) << target.toStdString();
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_TRUE(window->isModified());
        // The failed target must not become the design's path, or the next plain save would go
        // there without asking. The title therefore keeps its unnamed form with the mark.
        EXPECT_TRUE(window->path().isEmpty());
        EXPECT_EQ(form()._lbTitle->text(), QStringLiteral("未命名 **"));
        EXPECT_EQ(readFileBytes(RecentFile::filePath()), recentBefore);
        EXPECT_FALSE(QFile::exists(target));
    }
}

// A design the open would refuse (made behind the editor's back) is not written, and the box
// says why: what it holds passes a limit, or the file it makes would not read back at all.
TEST_F(MainWindowFile, ASaveTheOpenWouldRefuseSaysWhy)
{
    // One refused design: make puts the content straight into the document, and message is the
    // whole text the box must show.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a text of 70,000 characters",
         [] {
             auto* text = new HomeText;
             text->setText(QString(70000, QLatin1Char('x')));
             document()->addEntity(text);
         },
         "保存文件失败：设计中的对象太大，或所含的点、模型部件或文字太多，本软件打不开这样的文件。原来的文件没有改动"},
        {"an embedded picture that deflates to a thousandth, as a zip bomb does",
         [this] {
             // 5 MiB of equal bytes deflate to a few kilobytes. addFile() returns the name by
             // which the material refers to the picture with the "embed:" prefix.
             const QString name = EmbedFileManager::instance().addFile(QByteArray(5 << 20, '\0'), QStringLiteral("bmp"));
             RenderMaterial* material = addPillar()->getMaterial();
             EntityBase::Field* diffuse = material->classDefinition()->findField("diffuse");
             // The value is written directly through the field's definition, so the change signal
             // is emitted by hand afterwards.
             diffuse->value<QString>(material) = QStringLiteral("embed:") + name;
             material->fieldChanged.emit(diffuse, material);
         },
         "保存文件失败：设计写成的文件不是有效的设计文档，本软件打不开这样的文件。原来的文件没有改动"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh default design; otherwise the long text of the first would
        // still be there to cause the refusal in the second.
        document()->clear();
        document()->createDefaults();
        c.make();
        const QString target = appDir.path("/refused.homx");
        SeenBox seen;
        ModalScript script;
        script.then(chooseInDialog(target)).then(pressInBox(&seen, QMessageBox::Ok));
        window->onSaveAs();
        waitForWork();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(seen.text.toStdString(), c.message);
        // The refusal must not leave a partly written file behind either.
        EXPECT_FALSE(QFile::exists(target));
    }
}

// The close's prompt goes on with the close once the design is let go, at once, or once the
// save it asked for, made in slices behind the busy cursor, has written the file.
TEST_F(MainWindowFile, DiscardInTheClosePromptCloses)
{
    addPillar();
    SeenBox prompt;
    ModalScript script;
    script.then(pressInBox(&prompt, QMessageBox::Discard));
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompt.shown);
}

TEST_F(MainWindowFile, SaveInTheClosePromptWritesTheDesignThenCloses)
{
    const QString file = appDir.path("/flat.homx");
    addPillar();
    saveAs(file);
    // Taken before the second pillar is added, so different bytes afterwards prove that the
    // prompt's save wrote the file.
    const QByteArray before = readFileBytes(file);
    addPillar();
    SeenBox prompt;
    ModalScript script;
    script.then(pressInBox(&prompt, QMessageBox::Save));
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompt.shown);
    EXPECT_NE(readFileBytes(file), before);
    // The file is weighed in units per entity kind: twice the units of one pillar means that both
    // pillars were written.
    EXPECT_EQ(DesignFile(file).countedKindUnits(), DesignFile::entityUnits("HomePillar") * 2);
}

TEST_F(MainWindowFile, FailedSaveInThePromptKeepsTheWindowOpen)
{
    // The design has a path whose file has turned into a folder: the save must fail.
    const QString file = appDir.path("/flat.homx");
    addPillar();
    saveAs(file);
    addPillar();
    // A folder in the file's place stops the write for the superuser too, which a read-only
    // permission would not.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir(appDir.path("/")).mkdir(QStringLiteral("flat.homx")));

    SeenBox prompt, error;
    ModalScript script;
    // The prompt comes first, then the error of the save it started. After that error the close
    // has to be abandoned, with both pillars still alive.
    script.then(pressInBox(&prompt, QMessageBox::Save)).then(pressInBox(&error, QMessageBox::Ok));
    EXPECT_FALSE(closeWindow());

    EXPECT_EQ(error.title, QStringLiteral("错误"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(window->path(), file);
    EXPECT_EQ(aliveEntities(), 2);
}

TEST_F(MainWindowFile, OpenReadsTheDesignAndRecordsIt)
{
    const QString file = appDir.path("/two pillars.homx");
    addPillar();
    addPillar();
    // Saving through the document goes past the window, which therefore still counts the design as
    // modified. That is why newDesign() below asks and needs the Discard.
    ASSERT_TRUE(document()->save(file));
    SeenBox seen;
    ModalScript script;
    script.then(pressInBox(&seen, QMessageBox::Discard));
    newDesign();
    EXPECT_EQ(aliveEntities(), 0);

    open(file);

    EXPECT_EQ(aliveEntities(), 2);
    EXPECT_EQ(window->path(), file);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(form()._lbTitle->text(), file);
    // The newest entry is the last of the list.
    EXPECT_EQ(RecentFile::instance()->list().last(), file.toLower());
}

namespace {

// Files that end in ".homx" and are no design; the reason is in the name.
// Files that are no design this program opens, each with the message that says why.
struct DamagedDesign {
    QString file;
    QString message;
};

// Builds the archives in memory, writes each into the temporary folder and returns the paths with
// the error text expected for each, in the order of the cases. The file that is no zip archive
// comes first, and the caller uses it alone at its end.
std::vector<DamagedDesign> writeDamagedDesigns(const TempAppDir& appDir)
{
    const auto zipWith = [](const QByteArray& mainXml) {
        ZipArchive archive;
        archive.addEntry(QStringLiteral("main.xml"), mainXml);
        return archive.toData();
    };
    QByteArray pillars;
    // One pillar more than kMaxDesignUnits, so their number alone goes over the limit.
    for (int i = 1; i <= int(DesignFile::kMaxDesignUnits) + 1; ++i)
        pillars += "<HomePillar saveId=\"" + QByteArray::number(i) + "\"/>";
    // Two embedded files that would unpack to 129 MiB each: the sizes the archive declares are
    // enough, as nothing is unpacked beyond them.
    QByteArray embedding = [] {
        ZipArchive archive;
        archive.addEntry(QStringLiteral("main.xml"), "<HomeDocument><entities/></HomeDocument>");
        // Random bytes hardly deflate, so about 140,000 stay in the archive. A declared 129 MiB is
        // then some 966 times the packed size, still below the roughly 1032 to one that deflate
        // can reach, so the ratio alone does not make the claim impossible.
        archive.addEntry(QStringLiteral("embed/a.png"), randomBytes(140000, 1));
        archive.addEntry(QStringLiteral("embed/b.png"), randomBytes(140000, 2));
        return archive.toData();
    }();
    // Walks the records of the zip's central directory: the entry name begins 46 bytes after the
    // signature, and the unpacked size is the little-endian 32-bit value at offset 24. Only the
    // two embedded files are changed, to 129 MiB each; together they declare 258 MiB, just over
    // the 256 MB of the message.
    for (int at = embedding.indexOf("PK\x01\x02"); at >= 0; at = embedding.indexOf("PK\x01\x02", at + 4)) {
        if (embedding.mid(at + 46, 6) == "embed/")
            qToLittleEndian<quint32>(129u * 1024 * 1024, embedding.data() + at + 24);
    }
    // Pillars each naming a picture of its own, 2048 pixels square of one bit each, as many as
    // pass the limit: the headers are all that is weighed, in files as long as such pixels need.
    const QByteArray withPictures = [] {
        ZipArchive archive;
        QByteArray picturePillars;
        const std::size_t picture = EntityHoldings::pictureUnits({2048, 2048});
        // The <= makes one picture more than fits. With a limit of 100 and a weight of 30, the
        // division gives 3, i runs from 0 to 3, and four pictures weigh 120.
        for (std::size_t i = 0; i <= DesignFile::kMaxDesignUnits / picture; ++i) {
            // The length is passed because the header contains zero bytes, where a plain string
            // would end.
            QByteArray header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x08\0\0\0\x08\0\x01\x00\0\0\0", 29);
            // The index makes each file's bytes differ, so that the names made from them differ
            // too. The padding follows the pixels: 2048 by 2048 at one bit is 524,288 bytes, which
            // deflate cannot pack below about 508; with 64 more, 572 zero bytes are added.
            header += QByteArray::number(quint64(i)) + QByteArray(2048 * 2048 / 8 / 1032 + 64, '\0');
            const QString name = embedFileName(header, QStringLiteral("png"));
            archive.addEntry("embed/" + name, header);
            picturePillars += "<HomePillar><materials><RenderMaterial diffuse=\"embed:" + name.toUtf8()
                              + "\"/></materials></HomePillar>";
        }
        archive.addEntry(QStringLiteral("main.xml"), "<HomeDocument><entities>" + picturePillars + "</entities></HomeDocument>");
        return archive.toData();
    }();
    // Shared by the first four cases, in which no complete design document can be read; the others
    // hit a limit and name it.
    const QString invalid = QStringLiteral("打开文件失败，文件不是有效的设计文档");
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"/not a zip.homx", QByteArray("this is not a zip archive"), invalid},
        {"/no main xml.homx", [] { ZipArchive a; a.addEntry(QStringLiteral("other.txt"), "x"); return a.toData(); }(),
         invalid},
        {"/other xml.homx", zipWith("<Shop/>"), invalid},
        {"/cut xml.homx", zipWith("<HomeDocument docVersion=\"2.0\"><entities>"), invalid},
        {"/many pillars.homx", zipWith("<HomeDocument><entities>" + pillars + "</entities></HomeDocument>"),
         QStringLiteral("打开文件失败：设计中的对象太多，本软件打不开这么大的设计")},
        {"/long text.homx",
         zipWith("<HomeDocument><entities><HomeText text=\"" + QByteArray(int(EntityHoldings::kMaxTextBytes) + 1, 'x')
                 + "\"/></entities></HomeDocument>"),
         QStringLiteral("打开文件失败：设计中的对象太大，或所含的点、模型部件或文字太多，本软件打不开这么大的设计")},
        {"/many layers.homx",
         zipWith("<HomeDocument><entities/><layers>" + QByteArray("<l/>").repeated(200000) + "</layers></HomeDocument>"),
         QStringLiteral("打开文件失败：设计中的内容太多，本软件打不开这么大的设计")},
        {"/many pictures.homx", withPictures,
         QStringLiteral("打开文件失败：设计中的贴图图片太多或太大，本软件打不开这么大的设计")},
        {"/large embedded files.homx", embedding,
         QStringLiteral("打开文件失败：设计中嵌入的贴图和模型文件合计超过 256 MB，本软件打不开")},
    };
    std::vector<DamagedDesign> designs;
    for (const auto& c : cases) {
        designs.push_back({appDir.path(c.name), c.message});
        writeFileBytes(c.bytes, designs.back().file);
    }
    return designs;
}

// Drops the file on the plan view the way the mouse delivers it.
void dropOnPlan(Domivo& window, const QString& file)
{
    // A scroll area receives its drag and drop events at the viewport, so they are sent there and
    // not to the view.
    QWidget* viewport = static_cast<Q2DMainFrame*>(window.frame2D())->view()->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Qt delivers an enter before any drop, and a widget can accept or refuse the data at that
    // point. sendEvent() returns only once the event is handled, so the local mime data lives long
    // enough.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

} // namespace

TEST_F(MainWindowFile, AFileThatIsNoDesignLeavesTheOpenDesignAsItWas)
{
    // A saved design with edits since and a step to redo: all of it must survive.
    const QString saved = appDir.path("/flat.homx");
    addPillar();
    saveAs(saved);
    // Of the two pillars added after the save one is undone again. That leaves two alive, two
    // steps to undo and one to redo, the numbers checked after each failed open.
    addPillar();
    addPillar();
    commands()->undo();
    ASSERT_EQ(aliveEntities(), 2);
    const QString title = form()._lbTitle->text();

    const std::vector<DamagedDesign> damaged = writeDamagedDesigns(appDir);
    // Four ways to open a file, which must all end in the same error. throughDialog marks the one
    // that ignores its argument and needs the path chosen in a dialog first.
    const struct {
        const char* name;
        bool throughDialog;
        std::function<void(const QString&)> open;
    } entries[] = {
        {"open", false, [&](const QString& file) { open(file); }},
        {"open dialog", true, [&](const QString&) { window->onOpen(); }},
        {"recent menu", false,
         [&](const QString& file) {
             // The file has to be in the list before the menu can offer it. Menu entries show the
             // lower-cased path, hence the comparison below.
             RecentFile::instance()->add(file);
             RecentFile::instance()->fillMenu(window->mainMenu());
             for (QAction* action : window->mainMenu()->actions()) {
                 if (action->text() == file.toLower())
                     action->trigger();
             }
         }},
        {"drop", false, [&](const QString& file) { dropOnPlan(*window, file); }},
    };
    for (const auto& [file, message] : damaged) {
        for (const auto& entry : entries) {
            SCOPED_TRACE(file.toStdString() + " by " + entry.name);
            const QStringList recentBefore = RecentFile::instance()->list();
            // No save prompt may come before the error: the first message box must be the error.
            SeenBox error;
            ModalScript script;
            if (entry.throughDialog)
                script.then(chooseInDialog(file));
            script.then(pressInBox(&error, QMessageBox::Ok));
            entry.open(file);
            waitForWork();

            EXPECT_EQ(error.title, QStringLiteral("错误"));
            EXPECT_EQ(error.text, message);
            EXPECT_EQ(error.icon, QMessageBox::Critical);
            EXPECT_EQ(aliveEntities(), 2);
            EXPECT_EQ(commands()->undoCount(), 2);
            EXPECT_TRUE(window->isModified());
            EXPECT_EQ(window->path(), saved);
            EXPECT_EQ(form()._lbTitle->text(), title);
            // The recent menu's own setup added the file to the list, so only the other ways can
            // be held to an unchanged list.
            if (entry.name != std::string("recent menu")) {
                EXPECT_EQ(RecentFile::instance()->list(), recentBefore);
            }
        }
    }
    // The history goes on where it stood.
    commands()->redo();
    EXPECT_EQ(aliveEntities(), 3);

    // A design without edits is no more to be replaced by an empty one.
    window->onSave();
    waitForWork();
    ASSERT_FALSE(window->isModified());
    SeenBox error;
    ModalScript script;
    script.then(pressInBox(&error, QMessageBox::Ok));
    open(damaged.front().file);
    EXPECT_EQ(error.title, QStringLiteral("错误"));
    EXPECT_EQ(aliveEntities(), 3);
    EXPECT_EQ(window->path(), saved);
}

TEST_F(MainWindowFile, UndoBackToTheSavedDesignClearsTheMarkAndClosingAsksNothing)
{
    addPillar();
    saveAs(appDir.path("/flat.homx"));
    const QString savedTitle = form()._lbTitle->text();
    addPillar();
    ASSERT_TRUE(window->isModified());
    // The mark depends on where the history stands, not on whether there were edits: saved after
    // one step, the second pillar makes two, and the undo returns to one, the saved state.
    commands()->undo();
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(form()._lbTitle->text(), savedTitle);
    commands()->redo();
    EXPECT_TRUE(window->isModified());
    commands()->undo();

    // Undone past the save, then edited: the saved design is out of the history's reach.
    commands()->undo();
    EXPECT_TRUE(window->isModified());
    // The new step replaces the redo branch that led to the saved pillar. Undoing it gives an
    // empty design, which differs from the file with its one pillar, so the mark has to stay.
    addPillar();
    commands()->undo();
    EXPECT_TRUE(window->isModified());
    ASSERT_EQ(aliveEntities(), 0);

    // Saved again and undone back to it: closing goes ahead without a prompt.
    window->onSave();
    waitForWork();
    addPillar();
    commands()->undo();
    SeenBox prompt;
    ModalScript script;
    // Queued only to catch a prompt that should not come. If it came, Cancel would keep the window
    // open and both checks below would fail.
    script.then(pressInBox(&prompt, QMessageBox::Cancel));
    EXPECT_TRUE(closeWindow());
    EXPECT_FALSE(prompt.shown);
}

TEST_F(MainWindowFile, OpeningTheOpenFileAfterSavingInThePromptShowsWhatWasSaved)
{
    const QString file = appDir.path("/flat.homx");
    addPillar();
    saveAs(file);
    addPillar();
    SeenBox prompt;
    ModalScript script;
    // The file to open is the one the prompt's save writes, so it must be read after that save:
    // read earlier, it would give one pillar instead of two.
    script.then(pressInBox(&prompt, QMessageBox::Save));
    open(file);

    EXPECT_TRUE(prompt.shown);
    EXPECT_EQ(aliveEntities(), 2) << "the design as the prompt saved it, not as it was read before";
    EXPECT_FALSE(window->isModified());
}

TEST_F(MainWindowFile, AMissingFileSaysSoAndChangesNothing)
{
    addPillar();
    // Put into the list first to show that a failed open does not remove the entry.
    RecentFile::instance()->add(appDir.path("/gone.homx"));
    SeenBox seen;
    ModalScript script;
    // The design is modified, yet only the error is expected: the missing file has to be noticed
    // before any save prompt.
    script.then(pressInBox(&seen, QMessageBox::Ok));
    open(appDir.path("/gone.homx"));

    EXPECT_EQ(seen.title, QStringLiteral("错误"));
    EXPECT_EQ(seen.text, QStringLiteral("文件不存在"));
    EXPECT_EQ(aliveEntities(), 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(RecentFile::instance()->list().contains(appDir.path("/gone.homx").toLower()));
}

TEST_F(MainWindowFile, ARecentEntryWithCapitalsOpensTheRealFile)
{
    // Capitals in the folders as well as in the file name: where case matters, the lower-cased
    // entry names no existing path, and the open has to find the real spelling of each part.
    QDir(appDir.path("/")).mkpath(QStringLiteral("My Designs/Flat B"));
    const QString real = appDir.path("/My Designs/Flat B/Kitchen.homx");
    addPillar();
    ModalScript save;
    save.then(chooseInDialog(real));
    window->onSaveAs();
    waitForWork();
    ASSERT_EQ(RecentFile::instance()->list().last(), real.toLower());

    newDesign();
    // Chosen from the recent menu: the entry is the lower-cased path.
    QAction* entry = window->mainMenu()->actions().last();
    ASSERT_EQ(entry->text(), real.toLower());
    entry->trigger();
    waitForWork();

    EXPECT_EQ(window->path(), real);
    EXPECT_EQ(form()._lbTitle->text(), real);
    EXPECT_EQ(aliveEntities(), 1);
    // Opening by the lower-cased entry must not add a second one that differs only in case.
    EXPECT_EQ(RecentFile::instance()->list().filter(real, Qt::CaseInsensitive).size(), 1);
}

TEST_F(MainWindowFile, OpenCancelledAtThePromptChangesNothing)
{
    const QString file = appDir.path("/other.homx");
    // An empty design is saved as the file to open; had the open gone ahead, the pillar added next
    // would be gone.
    ASSERT_TRUE(document()->save(file));
    addPillar();
    const QStringList recentBefore = RecentFile::instance()->list();

    ModalScript script;
    SeenBox seen;
    script.then(pressInBox(&seen, QMessageBox::Cancel));
    open(file);

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(aliveEntities(), 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(window->path().isEmpty());
    EXPECT_EQ(RecentFile::instance()->list(), recentBefore);
}

TEST_F(MainWindowFile, ADroppedDesignFileOpens)
{
    const QString file = appDir.path("/dropped.homx");
    addPillar();
    ASSERT_TRUE(document()->save(file));
    SeenBox seen;
    ModalScript script;
    // The file was written through the document alone, so the window still sees unsaved changes
    // and newDesign() asks.
    script.then(pressInBox(&seen, QMessageBox::Discard));
    newDesign();
    // Calls the window's handler for a dropped file directly, without the drag events that
    // dropOnPlan() sends.
    window->onViewFileDropped(file);
    waitForWork();
    EXPECT_EQ(window->path(), file);
    EXPECT_EQ(aliveEntities(), 1);
}

TEST_F(MainWindowFile, NewFileTakesTheToolsOutOfThe3DView)
{
    // A handler that does nothing but count how often it is told to leave.
    struct Tool : IView3DEventHandler
    {
        void deactivate() override { ++deactivations; }
        int deactivations = 0;
    };
    Tool camera;
    Tool tool;
    IView3DService* view3d = IView3DService::instance();
    ASSERT_NE(view3d, nullptr);
    view3d->setHandler(&camera, 0);
    view3d->setHandler(&tool, 2);
    newDesign();
    // Exactly one call: the tool in slot 2 must hear that it is out, and must not hear it twice.
    // The handler in slot 0 stays through a new design.
    EXPECT_EQ(tool.deactivations, 1);
    EXPECT_NE(view3d->handler(2), &tool);
    EXPECT_EQ(view3d->handler(0), &camera);
    // The handler is a local of this test, so slot 0 has to let go of it before it is destroyed.
    view3d->setHandler(nullptr, 0);
}
