#pragma once

#include <QObject>

// While one lives, the user's input to the program's windows (keys, the mouse and its wheel,
// touch, drags and drops, context menus) is held back, dropped before any widget sees it, and
// the cursor says the program is busy: a design being read, emptied or made may not be edited
// meanwhile. A modal box shown meanwhile still takes its input. A window's close through its
// window manager is no input: whoever owns the window decides. GUI thread only.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Whether the event is user input that a hold drops.
    static bool isUserInput(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
