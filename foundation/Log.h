#pragma once

// Formats a printf-style message (cut to 511 characters), echoes it to standard error and
// appends it with "\r\n" to "/appState/log.txt" below the program directory. A log file
// that cannot be opened (no "appState" folder yet) loses the message without a word.
void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The program's version text, "major.minor.build.revision", valid for the whole run.
const char* getAppVersion();
