#pragma once

#include <QByteArray>
#include <QString>

// Asks the web service for the current version when "/fversion.dat" ships beside the
// program and offers the update when it differs. The request runs off the GUI thread: a slow
// one shows the busy box, and cancelling it counts as a failed check. True: start-up goes on,
// also when the launcher updated nothing. False: the user accepted, the launcher has the
// update under way and the program must end.
bool checkForUpdate();

// "TotalVersion" of the first element of the version file's bytes; empty when the bytes are
// no XML or lack it.
QString localVersion(const QByteArray& versionFile);

// The reply handler of the version request for the local version number. A failed request,
// or a body that is not a decimal number (an error page), is a failed check and asks
// nothing; a different number asks whether to update.
class VersionReply {
public:
    explicit VersionReply(qlonglong local) : m_local(local) {}

    void operator()(const QByteArray& body, bool isError);
    bool goOn() const { return m_goOn; }

private:
    qlonglong m_local;
    bool m_goOn = true;
};
