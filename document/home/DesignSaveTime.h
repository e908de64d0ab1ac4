#pragma once

#include <QByteArray>
#include <QDateTime>

// The time the entries of a saved design are dated with: the time of the save, except that a
// save of the same content as the save before keeps that save's time, so that saving an
// unchanged design again, or one that undo brought back to what was saved, writes the same
// bytes.
class DesignSaveTime {
public:
    // The time for a save at `now` of content with that digest.
    QDateTime stamp(const QByteArray& digest, const QDateTime& now);

private:
    QByteArray m_digest;
    QDateTime m_time;
};
