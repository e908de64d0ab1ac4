#pragma once

#include <QString>

// The client id of this installation, kept in "/appstate/usingid.txt" as UTF-8 without a
// line end. The first call on a missing or empty file makes a new braced uuid (38
// characters) and stores it; the file's text is returned as it is, never trimmed.
QString getUsingId();
