#pragma once

#include "ui/SymbolIcons.h"

#include <QFontMetrics>
#include <QListWidgetItem>

#include <memory>

class SymbolDefine;

// An item of the symbol browser's lists: the entry's title, the entry, and an icon of its
// drawing asked for only when something first asks the item for it (a view painting the
// item), so that a design of many embedded symbols costs no drawing for the icons nobody
// sees. The icon is drawn off the GUI thread (SymbolIcons); until it comes the item shows the
// placeholder. Its size is known without the icon, from the title in the list's font.
class SymbolListItem : public QListWidgetItem {
public:
    static constexpr int kDefineRole = Qt::UserRole;
    static constexpr int kIconSize = SymbolIcons::kIconSize;

    // `icons` draws the icons of the item's list and outlives the item's asking.
    SymbolListItem(SymbolDefine* define, const QFontMetrics& font, SymbolIcons& icons);

    QVariant data(int role) const override;
    // Whether the icon has been asked for.
    bool iconAsked() const { return m_asked; }
    // Whether the icon has come.
    bool hasIcon() const;

private:
    SymbolDefine* m_define;
    SymbolIcons& m_icons;
    const std::shared_ptr<SymbolIcons::Waiter> m_waiter;
    mutable bool m_asked = false;
};
