#pragma once

#include <QFontMetrics>
#include <QIcon>
#include <QListWidgetItem>

class SymbolDefine;

// An item of the symbol browser's lists: the entry's title, the entry, and an icon of its
// drawing made only when something first asks for it (a view painting the item), so that a
// design of many embedded symbols costs no drawing for the icons nobody sees. Its size is
// known without the icon, from the title in the list's font.
class SymbolListItem : public QListWidgetItem {
public:
    static constexpr int kDefineRole = Qt::UserRole;
    static constexpr int kIconSize = 96;

    SymbolListItem(SymbolDefine* define, const QFontMetrics& font);

    QVariant data(int role) const override;
    // Whether the icon has been drawn.
    bool hasIcon() const { return m_drawn; }

private:
    SymbolDefine* m_define;
    mutable QIcon m_icon;
    mutable bool m_drawn = false;
};
