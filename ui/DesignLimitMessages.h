#pragma once

#include "document/home/DesignLimit.h"

#include <QString>

class QWidget;

// What the user is told when the design would pass a limit of what its file may hold: the
// change is not made (an edit, an import, an undo) or the file is not written (a save).

// Why, in words: the part the messages below share.
QString textDesignLimit(DesignLimit limit);
// "操作未执行：<why>…": the change was not made.
QString textChangeRefused(DesignLimit limit);
// "保存文件失败：<why>…": the file was not written and the one there stays.
QString textSaveRefused(DesignLimit limit);
// A text box takes at most EntityHoldings::kMaxTextBytes bytes of UTF-8.
QString textTextTooLong();

// Shows the message in a box once the current entry from the event loop has ended (the
// change taken back), over the active window; nothing while such a box is queued or shows.
void tellChangeRefused(DesignLimit limit);
void tellTextTooLong();

// Tells the user of every change the document's weight refuses, for as long as it lives;
// the main window keeps one.
class DesignLimitNotice {
public:
    DesignLimitNotice();
    ~DesignLimitNotice();
    DesignLimitNotice(const DesignLimitNotice&) = delete;
    DesignLimitNotice& operator=(const DesignLimitNotice&) = delete;

private:
    void listen();
};
