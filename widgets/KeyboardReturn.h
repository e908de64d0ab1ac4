#pragma once

class QApplication;

// Gives the keyboard back as a window of the program closes. Without a window manager nothing
// does: a message box, a file or colour dialog (with a parent or without) or a tool window
// closed while it has the keyboard leaves the X input focus on the screen's root, and keys go
// to no window at all (Ctrl+S or Ctrl+Z do nothing until a click). As such a window hides
// with the keyboard, or while the window it returns to is the active one (a click on its close
// button has just moved the keyboard to it), the window that was active when it was shown is
// made active again; when none was yet, the
// window it stands on, or else the window the keyboard was last given back to (a dialog that
// opens as another closes), so that a chain of dialogs ends where it began.
//
// Installed once, on the application: every window of the program passes here.
void installKeyboardReturn(QApplication& app);
