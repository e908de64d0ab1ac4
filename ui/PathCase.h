#pragma once

#include <QString>

// The existing file or folder whose path equals the given one but for letter case,
// matched folder by folder from the root; an exact name wins over one that differs only
// in case. Empty when no such path exists. The path itself when it exists as given.
QString findPathIgnoringCase(const QString& path);
