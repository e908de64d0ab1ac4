#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <string>

class QFile;
class QSaveFile;

// The program directory holds the executable and its shipped folders ("data", "engine",
// "innersymbol", ...); every file the program uses is named relative to it.
void initAppDir();
// Points the program directory elsewhere (tests use fixture folders).
void setAppDir(const QString& path);

// The program directory (no trailing separator) followed by relativePath; callers pass
// paths that begin with "/". A leading "/appstate/" names the state folder "/appState/".
QString appFilePath(const char* relativePath);
QString appFilePath(const QString& relativePath);
// appFilePath in the local 8-bit encoding, for libraries that take narrow paths.
std::string appFilePathLocal8(const char* relativePath);
std::string appFilePathStd(const char* relativePath);

// Whether the file or folder exists.
bool fileExists(const QString& path);
// Opens the file at the path for reading (mode adds to ReadOnly) without waiting on it, and
// keeps it open only when the opened file is a regular file. The opened file itself is
// checked, not the path: a path swapped for a named pipe after any earlier look at it would
// otherwise block the open until a writer came. False, with why, when it is not opened.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode = {}, QString* why = nullptr);
// The whole file; empty when it cannot be opened or is no regular file (a pipe, a device).
QByteArray readFileBytes(const QString& path);
// Replaces the file's contents with bytes through a temporary file and a rename, so a
// failure at any point leaves the old file whole. Returns whether the new contents landed.
bool writeFileBytes(const QByteArray& bytes, const QString& path);
// Commits the open file only when every byte written reached it. QSaveFile's own commit
// overlooks a failed write of the bytes still buffered (a disk filling up, a file size
// limit) and would put a cut file in place; false leaves the target untouched.
bool commitWhole(QSaveFile& file);
