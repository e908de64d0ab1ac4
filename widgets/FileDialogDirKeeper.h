#pragma once

#include <QString>

class QFileDialog;

// Lives exactly as long as one file dialog is used: at its start the dialog opens in the
// folder last remembered under the key (the user's documents folder until one is), as wide as
// the columns of its file list need; at its end the folder the dialog shows is remembered,
// whether the dialog was accepted or not. Create it after configuring the dialog and before
// running it; let it end after reading the dialog's result.
class FileDialogDirKeeper {
public:
    FileDialogDirKeeper(QFileDialog* dialog, const char* key);
    ~FileDialogDirKeeper();
    FileDialogDirKeeper(const FileDialogDirKeeper&) = delete;
    FileDialogDirKeeper& operator=(const FileDialogDirKeeper&) = delete;

    // "/appstate/" + key + ".fdd" below the program directory.
    static QString folderFile(const char* key);

private:
    QFileDialog* m_dialog;
    QString m_folderFile;
};
