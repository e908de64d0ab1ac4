#pragma once

#include "foundation/Files.h"
#include "widgets/AppStyleSheet.h"

#include <QApplication>

// The program's style sheet and text size for the life of one test, read beside the test
// program even while the test has a program folder of its own; the sheet goes again at its
// end, so tests after it see Qt's plain style.
struct ShippedStyle {
    ShippedStyle()
    {
        const QString testFolder = appFilePath("");
        initAppDir();
        applyAppStyle(*qApp);
        setAppDir(testFolder);
    }
    ~ShippedStyle() { qApp->setStyleSheet(QString()); }
    ShippedStyle(const ShippedStyle&) = delete;
    ShippedStyle& operator=(const ShippedStyle&) = delete;
};
