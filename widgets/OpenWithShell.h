#pragma once

#include <string>

// Opens a file or URL (local 8-bit text) with the desktop's preferred program, through
// "xdg-open", without waiting for it; whether it started is not checked.
void openWithShell(const std::string& target);
