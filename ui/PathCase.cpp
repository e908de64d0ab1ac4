/*
 * Looks the path up as given and, failing that, walks it from the root, reading a folder's entries
 * only where a name has no exact match.
 */
#include "ui/PathCase.h"

#include <QDir>
#include <QFileInfo>

QString findPathIgnoringCase(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(absolute))
        return absolute;

    const QStringList parts = QDir::cleanPath(absolute).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString found = QStringLiteral("/");
    for (const QString& part : parts) {
        const QDir dir(found);
        QString match;
        if (QFileInfo::exists(dir.filePath(part))) {
            match = part;
        } else {
            // Sorted by name, so among entries that differ only in case the first in that order is
            // taken.
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return QString();
        // For "/data" where only "/Data" exists, found goes from "/" to "/Data", and the next name
        // is looked up there.
        found = dir.filePath(match);
    }
    return found;
}
