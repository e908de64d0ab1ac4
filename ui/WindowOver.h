#pragma once

class QWidget;

// Shows a window of its own over the middle of another window, whole on the available area
// of that window's screen (made smaller where the area is). A window already shown stays
// where the user put it and only comes to the front, also from minimised.
void showOverWindow(QWidget* shown, QWidget* over);

// Makes a window of its own stand on another window, as the window it is transient for: a
// window manager keeps it above that window. A shown window is shown again, since X hears which
// window a window stands on as it is shown; without a window manager that also puts it above
// every window shown before it.
void standOn(QWidget* shown, QWidget* window);
