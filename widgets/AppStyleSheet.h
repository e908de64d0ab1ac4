#pragma once

#include <QString>

class QApplication;

// The application's style sheet: "/data/style.css" then "/data/propertycontrol.css" of the
// program directory, each read as UTF-8. A missing file adds nothing.
QString appStyleSheet();

// The program's look: 12-pixel text and the style sheet. The forms place their controls in
// pixels for 12-pixel text, so the text size must not follow the screen's DPI or the
// platform's default, or labels and buttons cut their texts.
void applyAppStyle(QApplication& app);
