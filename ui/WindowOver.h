#pragma once

class QWidget;

// Shows a window of its own over the middle of another window, whole on the available area
// of that window's screen (made smaller where the area is). A window already shown stays
// where the user put it and only comes to the front.
void showOverWindow(QWidget* shown, QWidget* over);
