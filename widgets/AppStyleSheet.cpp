/*
 * Joins two style files, the later one winning between equally specific rules, and applies them to
 * the application together with its font.
 */
#include "widgets/AppStyleSheet.h"

#include "foundation/Files.h"

#include <QApplication>
#include <QFont>

QString appStyleSheet()
{
    return QString::fromUtf8(readFileBytes(appFilePath("/data/style.css")))
           + QString::fromUtf8(readFileBytes(appFilePath("/data/propertycontrol.css")));
}

void applyAppStyle(QApplication& app)
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
    app.setStyleSheet(appStyleSheet());
}
