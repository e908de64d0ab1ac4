#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMenu;

// The recently used design files, oldest first, kept lower-cased in "/appstate/recent.txt",
// and their entries at the end of a menu after a marker separator.
class RecentFile : public QObject {
    Q_OBJECT
public:
    // Data of the separator after which the entries stand.
    static constexpr int kMarkerData = 78657;
    static constexpr int kMaxEntries = 50;
    static constexpr int kMenuEntries = 10;

    // The program's one list; tests make their own.
    static RecentFile* instance();
    RecentFile() = default;

    // Called with the path of the entry the user chose.
    std::function<void(const QString&)> openHandler;

    // Replaces the list with the file's entries; a missing or empty file changes nothing.
    void load();
    // Moves the path (lower-cased) to the newest place, drops the oldest beyond 50 and
    // rewrites the file.
    void add(const QString& path);
    // Rebuilds everything after the menu's marker (adding the marker the first time): the
    // ten newest entries, newest first, or a disabled "(Empty)".
    void fillMenu(QMenu* menu);

    // Forgets the list without touching the file (tests start each case empty).
    void clear() { m_list.clear(); }
    const QStringList& list() const { return m_list; }
    static QString filePath();

public Q_SLOTS:
    void onMenuTrigger(bool checked);

private:
    QStringList m_list;
};
