#pragma once

#include <QString>

// The host (name or address, with an optional ":port") of the web service. Decided once, on
// the first call: the first line of "/appState/webhost.txt" below the program directory when
// that file exists and the line is not blank, else the host the program was built with.
QString webHost();
// What webHost decides on, read now.
QString readWebHost();
// Replaces the host for the rest of the run (tests point the program at their own server).
void setWebHost(const QString& host);
// "http://" + the host + "/v2" + path; path begins with "/".
QString webServiceUrl(const QString& path);
