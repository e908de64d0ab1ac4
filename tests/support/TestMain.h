#pragma once

#include <functional>

// Shared entry of the test programs: a QApplication on the offscreen platform (unless the
// environment names another), the program directory set from the executable, then the
// subsystem's own start-up registrations, then every test.
int runTests(int argc, char** argv, const std::function<void()>& registrations = {});
