#pragma once

#include <QString>
#include <QStringList>

// The launcher program that updates the program and uploads crash reports.
constexpr const char* kLauncherName = "DomivoLuancher";

// How the launcher's process ends when it is asked to update (started without arguments).
// It ends with kLauncherUpdateUnderWay once it has taken the update over, which then waits
// for the program to end; with kLauncherNothingUpdated when it can update nothing, once it
// has told the user why.
constexpr int kLauncherUpdateUnderWay = 0;
constexpr int kLauncherNothingUpdated = 3;

// The launcher beside the program, never one in the current directory: whatever file lies
// there under that name would run.
QString launcherPath();

// Starts the launcher with the arguments, without waiting for it; false when it could not be
// started.
bool startLauncherWith(const QStringList& arguments);

enum class LauncherUpdate {
    UnderWay,
    // The launcher told the user why.
    NothingUpdated,
    // It did not start, crashed or ended in a way it does not end by.
    Failed,
};

// Asks the launcher to update and waits, serving events, until its process has ended: the
// program may end only once the update is under way.
LauncherUpdate runLauncherUpdate();
