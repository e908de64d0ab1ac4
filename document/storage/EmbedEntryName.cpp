/*
 * Matches an entry name against one anchored pattern; \z, unlike $, rejects a trailing newline.
 */
#include "document/storage/EmbedEntryName.h"

#include <QRegularExpression>

bool isValidEmbedEntryName(const QString& entryName)
{
    static const QRegularExpression shape(QStringLiteral("\\Aembed/[0-9a-f]{32}\\.[A-Za-z0-9]{1,16}\\z"));
    return shape.match(entryName).hasMatch();
}
