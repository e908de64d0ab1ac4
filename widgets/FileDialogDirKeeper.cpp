#include "widgets/FileDialogDirKeeper.h"

#include "foundation/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Where a dialog starts before any folder was used with it: the user's documents, or home
// when there is no such folder. Left alone, a dialog would start in the working folder, the
// program's own, which an update replaces.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

FileDialogDirKeeper::FileDialogDirKeeper(QFileDialog* dialog, const char* key)
    : m_dialog(dialog), m_folderFile(folderFile(key))
{
    // A remembered folder removed since is no place to start either.
    const QString remembered = QString::fromUtf8(readFileBytes(m_folderFile));
    m_dialog->setDirectory(!remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : documentsFolder());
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
