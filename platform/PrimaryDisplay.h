#pragma once

#include <QRect>

// Position and pixel size of the primary display; the empty rectangle at (0, 0) when there
// is none. Needs the GUI application.
QRect primaryDisplayRect();
