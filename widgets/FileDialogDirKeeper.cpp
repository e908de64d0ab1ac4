#include "widgets/FileDialogDirKeeper.h"

#include "foundation/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>

namespace {

// Where a dialog starts before any folder was used with it: the user's documents, or home
// when there is no such folder. Left alone, a dialog would start in the working folder, the
// program's own, which an update replaces.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Wide enough for a file name of some length beside the size, type and date, where the screen
// has the room: at the dialog's own first width those were cut at its right edge.
constexpr int kDialogWidth = 820;

// The file list's size, type and date columns as wide as what they show, the name taking the
// rest of the list's width.
void fitColumns(QFileDialog* dialog)
{
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    int width = std::max(dialog->width(), kDialogWidth);
    if (const QScreen* screen = dialog->screen())
        width = std::min(width, screen->availableGeometry().width());
    dialog->resize(width, dialog->height());
}

} // namespace

FileDialogDirKeeper::FileDialogDirKeeper(QFileDialog* dialog, const char* key)
    : m_dialog(dialog), m_folderFile(folderFile(key))
{
    // A remembered folder removed since is no place to start either.
    const QString remembered = QString::fromUtf8(readFileBytes(m_folderFile));
    m_dialog->setDirectory(!remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : documentsFolder());
    fitColumns(m_dialog);
}

FileDialogDirKeeper::~FileDialogDirKeeper()
{
    // A folder that cannot be remembered only means the next dialog starts at its default.
    writeFileBytes(m_dialog->directory().absolutePath().toUtf8(), m_folderFile);
}

QString FileDialogDirKeeper::folderFile(const char* key)
{
    return appFilePath(QStringLiteral("/appstate/") + QString::fromUtf8(key) + QStringLiteral(".fdd"));
}
