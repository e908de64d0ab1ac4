#pragma once

// Shows the wait cursor for as long as it lives, when it is made on the GUI thread (where
// the user waits for a web call); elsewhere it does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown = false;
};
