#pragma once

#include <QDate>

#include <functional>

// Runs an action at most once a day, remembered across runs in
// "/appState/" + name + "_actionTime.dat" (3 bytes: year - 2000, month, day).
// A missing or empty marker always runs the action and stores today. Otherwise mode 0
// never runs it again, mode 1 runs it when the stored day is not today, other modes never
// run it; modes other than 0 store today in every case.
void runActionOncePerDay(const std::function<void()>& action, const char* name, int mode);
// The same with a given today, so that a day change can be shown.
void runActionOncePerDay(const std::function<void()>& action, const char* name, int mode,
                         const QDate& today);
