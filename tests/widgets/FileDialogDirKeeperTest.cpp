#include "foundation/TempAppDir.h"
#include "support/FakeHome.h"
#include "widgets/FileDialogDirKeeper.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

TEST(FileDialogDirKeeper, RemembersTheFolderTheDialogShowedUnderItsKey)
{
    TempAppDir app;
    QDir(app.dir.path()).mkpath(QStringLiteral("designs/old"));
    const QString folder = app.path("/designs/old");
    {
        QFileDialog dialog;
        FileDialogDirKeeper keeper(&dialog, "homedocselect");
        dialog.setDirectory(folder);
        // The dialog was cancelled here: the folder is remembered all the same.
    }
    EXPECT_EQ(readFileBytes(app.path("/appState/homedocselect.fdd")), folder.toUtf8());

    QFileDialog next;
    FileDialogDirKeeper keeper(&next, "homedocselect");
    EXPECT_EQ(next.directory().absolutePath(), folder);
}

// A dialog with no folder of its own used to start in the working folder, the program's, which
// an update replaces: until a folder has been used it starts in the user's documents.
TEST(FileDialogDirKeeper, UntilAFolderIsUsedTheDialogStartsInTheUsersDocuments)
{
    const struct {
        const char* why;
        QString documents;  // named in the user's folder list; empty: none named
        QString plainFolder; // a folder made below home besides
        QString remembered; // below home; empty: none
        QString startsIn;   // below home
    } cases[] = {
        {"the documents folder the user's folder list names", QStringLiteral("文档"), QString(), QString(),
         QStringLiteral("/文档")},
        {"without a list, the usual documents folder", QString(), QStringLiteral("Documents"), QString(),
         QStringLiteral("/Documents")},
        {"without a documents folder, home", QString(), QString(), QString(), QString()},
        {"a folder used before", QStringLiteral("文档"), QStringLiteral("设计/旧"), QStringLiteral("/设计/旧"),
         QStringLiteral("/设计/旧")},
        {"a folder used before and removed since", QStringLiteral("文档"), QString(), QStringLiteral("/设计/旧"),
         QStringLiteral("/文档")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempAppDir app;
        FakeHome home;
        if (!c.documents.isEmpty())
            home.setDocumentsFolder(c.documents);
        if (!c.plainFolder.isEmpty())
            QDir(home.dir.path()).mkpath(c.plainFolder);
        if (!c.remembered.isEmpty())
            ASSERT_TRUE(writeFileBytes(home.path(c.remembered).toUtf8(), app.path("/appState/homedocselect.fdd")));
        QFileDialog dialog;
        {
            FileDialogDirKeeper keeper(&dialog, "homedocselect");
            EXPECT_EQ(dialog.directory().absolutePath(), home.path(c.startsIn));
        }
        EXPECT_EQ(readFileBytes(app.path("/appState/homedocselect.fdd")), home.path(c.startsIn).toUtf8());
    }
}

TEST(FileDialogDirKeeper, KeysWithBlanksNameFilesWithBlanks)
{
    TempAppDir app;
    QFileDialog other;
    {
        FileDialogDirKeeper keeper(&other, "custom model by fbx select");
        other.setDirectory(app.path("/appState"));
    }
    EXPECT_EQ(readFileBytes(app.path("/appState/custom model by fbx select.fdd")),
              app.path("/appState").toUtf8());
}

TEST(FileDialogDirKeeper, FolderWithChineseNameRoundTripsAsUtf8)
{
    TempAppDir app;
    QDir(app.dir.path()).mkpath(QStringLiteral("设计"));
    const QString folder = app.path(QStringLiteral("/设计"));
    {
        QFileDialog dialog;
        FileDialogDirKeeper keeper(&dialog, "expcadselect");
        dialog.setDirectory(folder);
    }
    EXPECT_EQ(readFileBytes(app.path("/appState/expcadselect.fdd")), folder.toUtf8());
}

// At the size a dialog opened at, its list of files showed the name, the size and part of the
// type: the date, and on a narrow screen the size too, were cut off at its right edge. It
// opens as wide as its columns need, a file of the folder in the list.
TEST(FileDialogDirKeeper, TheDialogOpensWideEnoughForEveryColumnOfItsFileList)
{
    TempAppDir app;
    QDir(app.dir.path()).mkpath(QStringLiteral("designs"));
    writeFileBytes("x", app.path("/designs/一个相当长的设计文件名字.homx"));
    writeFileBytes(app.path("/designs").toUtf8(), app.path("/appState/homedocselect.fdd"));
    QFileDialog dialog;
    dialog.setNameFilter(QStringLiteral("家装设计文件 (*.homx)"));
    FileDialogDirKeeper keeper(&dialog, "homedocselect");
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible()) << "the dialog shows its details list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 1; }, 60000));
    QApplication::processEvents();
    const QHeaderView* header = list->header();
    ASSERT_EQ(header->count(), 4);
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_FALSE(header->isSectionHidden(column));
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), list->viewport()->width())
            << "cut at the list's right edge";
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "narrower than its title";
        const QModelIndex file = list->model()->index(0, column, list->rootIndex());
        EXPECT_GE(header->sectionSize(column), list->sizeHintForIndex(file).width()) << "narrower than what it shows";
    }
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/file_dialog.png")));
}
