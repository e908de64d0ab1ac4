/*
 * Checks the main window's menus, the tool buttons that share their actions, the title and the key
 * records forwarded from the 3D view. Menu entries are read by position, so a new or moved entry
 * changes the indexes used here. The title and undo tests lean on the command history: a change
 * marks the title with **, a save takes the mark off, and a later undo puts it back.
 */
#include "MainWindowFixture.h"

#include "foundation/Files.h"
#include "render/scene/View3DEvents.h"
#include "ui/RecentFile.h"
#include "widgets/IEditorApp.h"

#include <QMenu>
#include <QToolButton>

namespace {

// The defaults describe a plain enabled command, so {"保存", "Ctrl+S"} is a full row and only the
// separator and the disabled entry spell out their flags.
struct Entry {
    QString text;
    QString shortcut;
    bool separator = false;
    bool enabled = true;
};

std::vector<Entry> entriesOf(QMenu* menu)
{
    std::vector<Entry> entries;
    for (QAction* a : menu->actions())
        entries.push_back({a->text(), a->shortcut().toString(), a->isSeparator(), a->isEnabled()});
    return entries;
}

// The size check guards the indexing below. ASSERT_EQ leaves only this helper, so after a mismatch
// the calling test runs on.
void expectEntries(QMenu* menu, const std::vector<Entry>& expected)
{
    const std::vector<Entry> actual = entriesOf(menu);
    ASSERT_EQ(actual.size(), expected.size()) << menu->title().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_EQ(actual[i].shortcut, expected[i].shortcut) << i;
        EXPECT_EQ(actual[i].separator, expected[i].separator) << i;
        EXPECT_EQ(actual[i].enabled, expected[i].enabled) << i;
    }
}

} // namespace

using MainWindowMenu = MainWindowFixture;

TEST_F(MainWindowMenu, MenuUnderTheAppButton)
{
    EXPECT_EQ(form().appButton->text(), QStringLiteral("筑栖"));
    EXPECT_EQ(form().appButton->menu(), window->mainMenu());
    EXPECT_EQ(window->mainMenu()->title(), QStringLiteral("菜单"));

    expectEntries(window->mainMenu(), {{"文件", ""}, {"编辑", ""}, {"关于", ""}, {"退出", ""}, {"注销并退出", ""},
                                       {"", "", true}, {"(Empty)", "", false, false}});
    EXPECT_EQ(window->mainMenu()->actions()[0]->menu(), window->fileMenu());
    EXPECT_EQ(window->mainMenu()->actions()[1]->menu(), window->editMenu());
    // The separator itself carries this number as its data; the recent files follow it, or the
    // disabled (Empty) entry when there are none.
    EXPECT_EQ(window->mainMenu()->actions()[5]->data().toInt(), 78657);
    expectEntries(window->fileMenu(), {{"新建", ""}, {"打开", ""}, {"保存", "Ctrl+S"}, {"另存为", ""}});
    expectEntries(window->editMenu(), {{"撤销", "Ctrl+Z"}, {"重做", "Ctrl+Y"}, {"删除", ""}});
}

TEST_F(MainWindowMenu, ToolButtonsCarryTheirActionsAndKeepTheirPictures)
{
    const struct {
        QToolButton* button;
        QMenu* menu;
        int index;
    } cases[] = {{form()._btnSave, window->fileMenu(), 2}, {form()._btnSaveAs, window->fileMenu(), 3},
                 {form()._btnUndo, window->editMenu(), 0}, {form()._btnRedo, window->editMenu(), 1}};
    for (const auto& c : cases) {
        QAction* action = c.menu->actions()[c.index];
        EXPECT_EQ(c.button->defaultAction(), action) << c.button->objectName().toStdString();
        // A default action defines its button's icon, so an action without one would blank the
        // button.
        EXPECT_FALSE(c.button->icon().isNull());
        EXPECT_EQ(c.button->toolTip(), action->text());
    }
}

TEST_F(MainWindowMenu, RecentEntriesNewestFirstAfterTheMarker)
{
    // The file holds the older path first and its last line has no line end; the menu lists the
    // paths the other way round.
    writeFileBytes(QByteArray("/d/old.homx\r\n/d/new.homx"), RecentFile::filePath());
    Domivo second;
    const QList<QAction*> actions = second.mainMenu()->actions();
    // Five commands, the separator and two paths make 8; (Empty) is gone.
    ASSERT_EQ(actions.size(), 8);
    EXPECT_EQ(actions[5]->data().toInt(), 78657);
    EXPECT_EQ(actions[6]->text(), QStringLiteral("/d/new.homx"));
    EXPECT_EQ(actions[7]->text(), QStringLiteral("/d/old.homx"));
}

TEST_F(MainWindowMenu, TitleIsEmptyThenUnsavedWithTheMarkThenThePath)
{
    EXPECT_EQ(form()._lbTitle->text(), QString());
    addPillar();
    EXPECT_EQ(form()._lbTitle->text(), QStringLiteral("未命名 **"));
    EXPECT_TRUE(window->isModified());

    const QString file = appDir.path("/first.homx");
    ModalScript script;
    // The answer is queued before onSave() asks for a file, and waitForWork() lets the save finish
    // before the title is read.
    script.then(chooseInDialog(file));
    window->onSave();
    waitForWork();
    EXPECT_EQ(form()._lbTitle->text(), file);
    EXPECT_FALSE(window->isModified());

    // Undoing back to the saved state still counts as a change.
    commands()->undo();
    EXPECT_EQ(form()._lbTitle->text(), file + QStringLiteral(" **"));
}

TEST_F(MainWindowMenu, UndoAndRedoWithNothingToTakeLeaveTheDesignUnmodified)
{
    // A design whose only step is dead: undo drops it without changing anything.
    auto* gone = new HomePillar;
    commands()->push(new CreateEntityCommand(gone, true));
    gone->destroy();
    saveAs(appDir.path("/flat.homx"));
    ASSERT_FALSE(window->isModified());

    // The first undo meets the dead step, the redo and the second undo find nothing to take. The
    // save just before means a mark can only come from these clicks.
    for (QToolButton* button : {form()._btnUndo, form()._btnRedo, form()._btnUndo})
        button->click();
    EXPECT_FALSE(window->isModified());
    EXPECT_FALSE(form()._lbTitle->text().endsWith(QStringLiteral("**")));

    // Closing asks nothing: a prompt would be answered Cancel and keep the window open.
    SeenBox prompt;
    ModalScript script;
    script.then(pressInBox(&prompt, QMessageBox::Cancel));
    EXPECT_TRUE(closeWindow());
    EXPECT_FALSE(prompt.shown);
}

TEST_F(MainWindowMenu, KeyRecordsOfThe3DViewBecomeMenuShortcuts)
{
    HomePillar* pillar = addPillar();
    int strayTriggers = 0;
    // A shortcut made of a lone modifier key: such presses must never reach the menu.
    for (int key : {16, 17, 18}) {
        QAction* stray = window->mainMenu()->addAction(QStringLiteral("stray"));
        stray->setShortcut(QKeySequence(key | Qt::CTRL));
        QObject::connect(stray, &QAction::triggered, [&] { ++strayTriggers; });
    }

    struct Case {
        int key;
        int modifiers;
        bool undone;
    };
    // Ctrl+Z comes last because it takes the pillar away: the earlier records are checked against
    // a living one. For {'Z', View3DShift} isAlive() stays true, so !isAlive() is false and equals
    // undone.
    for (const Case& c : {Case{'Z', 0, false}, Case{'Z', View3DShift, false}, Case{16, View3DCtrl, false},
                          Case{17, View3DCtrl, false}, Case{18, View3DCtrl, false}, Case{'Z', View3DCtrl, true}}) {
        View3DKeyEvent event;
        event.virtualKey = c.key;
        event.modifiers = c.modifiers;
        IEditorApp::service()->forwardViewKey(&event);
        EXPECT_EQ(!pillar->isAlive(), c.undone) << c.key << " " << c.modifiers;
    }
    EXPECT_EQ(strayTriggers, 0);

    // Redo has something to take only because the loop ended with an undo.
    View3DKeyEvent redo;
    redo.virtualKey = 'Y';
    redo.modifiers = View3DCtrl;
    IEditorApp::service()->forwardViewKey(&redo);
    EXPECT_TRUE(pillar->isAlive());
}

TEST_F(MainWindowMenu, AWindowThatEndedTakesNoMoreKeys)
{
    window.reset();
    View3DKeyEvent event;
    event.virtualKey = 'Z';
    event.modifiers = View3DCtrl;
    IEditorApp::service()->forwardViewKey(&event); // must not reach the deleted window
    // Reaching this line is the whole check: the call returned with the window gone.
    SUCCEED();
}
