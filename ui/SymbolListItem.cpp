#include "ui/SymbolListItem.h"

#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const QColor kIconBackground(48, 48, 48, 255);
constexpr float kIconMargin = 6.0f;
// Around the icon and the title line below it, as the list's style lays an item out.
constexpr int kItemMargin = 8;

} // namespace

SymbolListItem::SymbolListItem(SymbolDefine* define, const QFontMetrics& font) : m_define(define)
{
    setText(define->title());
    setData(kDefineRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(define)));
    // A long title is elided beyond twice the icon's width.
    const int width = std::clamp(font.horizontalAdvance(define->title()), kIconSize, 2 * kIconSize) + kItemMargin;
    setSizeHint(QSize(width, kIconSize + font.height() + kItemMargin));
}

QVariant SymbolListItem::data(int role) const
{
    if (role != Qt::DecorationRole)
        return QListWidgetItem::data(role);
    if (!m_drawn) {
        m_drawn = true;
        QPixmap icon(kIconSize, kIconSize);
        icon.fill(kIconBackground);
        if (const DxfSymbol* symbol = m_define->symbol()) {
            QPainter painter(&icon);
            painter.setRenderHint(QPainter::Antialiasing);
            symbol->paintIcon(&painter, kIconSize, kIconMargin, m_define->iconScale());
        }
        m_icon = QIcon(icon);
    }
    return m_icon;
}
