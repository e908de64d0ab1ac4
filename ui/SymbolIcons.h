#pragma once

#include "document/symbols/SymbolPictureWork.h"

#include <QIcon>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class SymbolDefine;
class SymbolListItem;

// The icons of one list of the symbol browser, each drawn on a worker thread from its entry's
// drawing (SymbolPictureWork): a drawing of a few hundred thousand strokes took the list's
// paint up to seconds. Until an item's icon comes the list shows the placeholder, and then
// repaints that item alone. Whoever clears the list drops the work asked for its items first.
// GUI thread only, but for the drawing.
class SymbolIcons {
public:
    static constexpr int kIconSize = 96;

    // What an item keeps while it lives, to be given its icon when it comes.
    struct Waiter {
        SymbolListItem* item;
    };

    SymbolIcons();

    // Asks for the icon of the entry's drawing for the waiter's item. Without a drawing the
    // placeholder is the icon: nothing is asked.
    void ask(const SymbolDefine& define, const std::shared_ptr<Waiter>& waiter);
    // Nothing asked for so far is drawn or given.
    void dropAll();
    // Waits for the icons being drawn and gives them to their items.
    void finish();

    // How many icons have been drawn so far, each walking a whole drawing.
    std::size_t made() const { return m_work.made(); }
    // Icons asked for and not yet given.
    std::size_t underWay() const { return m_waiting.size(); }

    // The icon's background alone, shown until the icon comes.
    const QIcon& placeholder() const { return m_placeholder; }

private:
    void give(std::uint64_t request, SymbolPictureWork::Picture icon);

    QIcon m_placeholder;
    std::unordered_map<std::uint64_t, std::weak_ptr<Waiter>> m_waiting;
    SymbolPictureWork m_work;
};
