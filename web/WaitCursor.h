#pragma once

// Shows the wait cursor for as long as it lives, when it is made on the GUI thread (a
// blocking request there freezes every window); elsewhere it does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown = false;
};
