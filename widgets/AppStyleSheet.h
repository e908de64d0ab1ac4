#pragma once

#include <QString>

// The application's style sheet: "/data/style.css" then "/data/propertycontrol.css" of the
// program directory, each read as UTF-8. A missing file adds nothing.
QString appStyleSheet();
