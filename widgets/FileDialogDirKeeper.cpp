#include "widgets/FileDialogDirKeeper.h"

#include "foundation/Files.h"

#include <QDir>
#include <QFileDialog>

FileDialogDirKeeper::FileDialogDirKeeper(QFileDialog* dialog, const char* key)
    : m_dialog(dialog), m_folderFile(folderFile(key))
{
    const QByteArray folder = readFileBytes(m_folderFile);
    if (!folder.isEmpty())
        m_dialog->setDirectory(QString::fromUtf8(folder));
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
