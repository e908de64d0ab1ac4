/*
 * Climbs from the file's own folder to the root, comparing whole canonical paths, so a file in
 * /a/bc does not count as inside /a/b.
 */
#include "ui/properties/PathInsideDir.h"

#include <QDir>
#include <QFileInfo>

bool isPathInsideDir(const QString& folder, const QString& file)
{
    const QString target = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty() || canonicalFile.isEmpty())
        return false;
    QDir dir = QFileInfo(canonicalFile).dir();
    while (true) {
        if (dir.path() == target)
            return true;
        if (!dir.cdUp())
            return false;
    }
}
