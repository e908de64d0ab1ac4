#include "ui/SymbolListItem.h"

#include "document/symbols/SymbolDefine.h"

#include <algorithm>

namespace {

// Around the icon and the title line below it, as the list's style lays an item out.
constexpr int kItemMargin = 8;

} // namespace

SymbolListItem::SymbolListItem(SymbolDefine* define, const QFontMetrics& font, SymbolIcons& icons)
    : m_define(define), m_icons(icons), m_waiter(std::make_shared<SymbolIcons::Waiter>(SymbolIcons::Waiter{this}))
{
    setText(define->title());
    setData(kDefineRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(define)));
    // A long title is elided beyond twice the icon's width.
    const int width = std::clamp(font.horizontalAdvance(define->title()), kIconSize, 2 * kIconSize) + kItemMargin;
    setSizeHint(QSize(width, kIconSize + font.height() + kItemMargin));
}

bool SymbolListItem::hasIcon() const
{
    return QListWidgetItem::data(Qt::DecorationRole).isValid();
}

QVariant SymbolListItem::data(int role) const
{
    if (role != Qt::DecorationRole || hasIcon())
        return QListWidgetItem::data(role);
    if (!m_asked) {
        m_asked = true;
        m_icons.ask(*m_define, m_waiter);
    }
    return m_icons.placeholder();
}
