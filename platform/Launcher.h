#pragma once

#include <QString>
#include <QStringList>

// The launcher program that updates the program and uploads crash reports.
constexpr const char* kLauncherName = "DomivoLuancher";

// The launcher beside the program, never one in the current directory: whatever file lies
// there under that name would run.
QString launcherPath();

// Starts the launcher with the arguments, without waiting for it; false when it could not be
// started.
bool startLauncherWith(const QStringList& arguments);
