#include "web/UsingId.h"

#include "foundation/Files.h"

#include <QUuid>

QString getUsingId()
{
    const QString file = appFilePath("/appstate/usingid.txt");
    const QByteArray stored = readFileBytes(file);
    if (!stored.isEmpty())
        return QString::fromUtf8(stored);
    const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
    // An id that cannot be stored is still good for this run.
    writeFileBytes(id.toUtf8(), file);
    return id;
}
