#include "foundation/TempAppDir.h"
#include "widgets/FileDialogDirKeeper.h"

#include <QFileDialog>
#include <gtest/gtest.h>

TEST(FileDialogDirKeeper, RemembersTheFolderTheDialogShowedUnderItsKey)
{
    TempAppDir app;
    QDir(app.dir.path()).mkpath(QStringLiteral("designs/old"));
    const QString folder = app.path("/designs/old");
    {
        QFileDialog dialog;
        dialog.setDirectory(folder);
        FileDialogDirKeeper keeper(&dialog, "homedocselect");
        // The dialog was cancelled here: the folder is remembered all the same.
    }
    EXPECT_EQ(readFileBytes(app.path("/appState/homedocselect.fdd")), folder.toUtf8());

    QFileDialog next;
    FileDialogDirKeeper keeper(&next, "homedocselect");
    EXPECT_EQ(next.directory().absolutePath(), folder);
}

TEST(FileDialogDirKeeper, MissingFolderFileLeavesTheDefaultFolder)
{
    TempAppDir app;
    QFileDialog dialog;
    dialog.setDirectory(app.dir.path());
    {
        FileDialogDirKeeper keeper(&dialog, "feedback_file_select");
        EXPECT_EQ(dialog.directory().absolutePath(), app.dir.path());
    }
    // Keys with blanks name files with blanks.
    QFileDialog other;
    other.setDirectory(app.path("/appState"));
    { FileDialogDirKeeper keeper(&other, "custom model by fbx select"); }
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
        dialog.setDirectory(folder);
        FileDialogDirKeeper keeper(&dialog, "expcadselect");
    }
    EXPECT_EQ(readFileBytes(app.path("/appState/expcadselect.fdd")), folder.toUtf8());
}
