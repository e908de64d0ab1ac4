#pragma once

#include <QString>
#include <string>

// The program directory holds the executable and its shipped folders ("data", "engine",
// "innersymbol", ...); every file the program uses is named relative to it.
void initAppDir();
// Points the program directory elsewhere (tests use fixture folders).
void setAppDir(const QString& path);

QString appFilePath(const char* relativePath);
QString appFilePath(const QString& relativePath);
