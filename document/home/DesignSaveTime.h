#pragma once

#include <QByteArray>
#include <QDateTime>

#include <cstddef>
#include <utility>
#include <vector>

// The time the entries of a saved design are dated with: the time of the save, except that a
// save of content saved before in this run keeps the time of that save, so that saving an
// unchanged design again, or one that undo brought back to what was saved, writes the same
// bytes.
class DesignSaveTime {
public:
    // How many of the last contents saved are remembered.
    static constexpr std::size_t kRemembered = 16;

    // The time for a save at `now` of content with that digest.
    QDateTime stamp(const QByteArray& digest, const QDateTime& now);

private:
    // Digests and times of the last contents saved, the latest last.
    std::vector<std::pair<QByteArray, QDateTime>> m_saved;
};
