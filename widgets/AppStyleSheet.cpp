#include "widgets/AppStyleSheet.h"

#include "foundation/Files.h"

QString appStyleSheet()
{
    return QString::fromUtf8(readFileBytes(appFilePath("/data/style.css")))
           + QString::fromUtf8(readFileBytes(appFilePath("/data/propertycontrol.css")));
}
