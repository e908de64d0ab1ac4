#pragma once

#include <QString>

// Whether the file lies in the folder or in any folder below it. Folders are compared as
// real, canonical paths (links resolved, exact letter case), so the program folder may have
// capitals and be reached through a link. False when either does not exist.
bool isPathInsideDir(const QString& folder, const QString& file);
