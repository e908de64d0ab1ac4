#pragma once

#include <QString>
#include <QStringList>

// The launcher program that updates the program and uploads crash reports.
constexpr const char* kLauncherName = "DomivoLuancher";

// The launcher in the current directory when there is one there, else the one beside the
// program.
QString launcherPath();

// Starts the launcher with the arguments, without waiting for it; false when it could not be
// started.
bool startLauncherWith(const QStringList& arguments);
