#include "ui/SymbolIcons.h"

#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "ui/SymbolListItem.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor kIconBackground(48, 48, 48, 255);
constexpr float kIconMargin = 6.0f;

// The list shows a few dozen icons at once, each a small picture: one worker brings them.
constexpr int kWorkers = 1;

QImage background()
{
    // Opaque, as the screen's pixmaps are.
    QImage icon(SymbolIcons::kIconSize, SymbolIcons::kIconSize, QImage::Format_RGB32);
    icon.fill(kIconBackground);
    return icon;
}

} // namespace

SymbolIcons::SymbolIcons()
    : m_placeholder(QPixmap::fromImage(background())),
      m_work("symbol icon made", kWorkers,
             [this](std::uint64_t request, SymbolPictureWork::Picture icon) { give(request, std::move(icon)); })
{
}

void SymbolIcons::ask(const SymbolDefine& define, const std::shared_ptr<Waiter>& waiter)
{
    const DxfSymbol* symbol = define.symbol();
    if (!symbol || symbol->isNull())
        return;
    const std::uint64_t request = m_work.ask([geometry = symbol->sharedGeometry(), zoom = define.iconScale()](
                                                 const std::function<bool()>& current) {
        QImage icon = background();
        if (!icon.isNull()) {
            QPainter painter(&icon);
            painter.setRenderHint(QPainter::Antialiasing);
            if (!DxfSymbol::paintIcon(&painter, geometry.get(), kIconSize, kIconMargin, zoom, current))
                return std::optional<SymbolPictureWork::Picture>();
        }
        return std::optional(SymbolPictureWork::Picture{std::move(icon)});
    });
    m_waiting.emplace(request, waiter);
}

void SymbolIcons::give(std::uint64_t request, SymbolPictureWork::Picture icon)
{
    const auto found = m_waiting.find(request);
    if (found == m_waiting.end())
        return;
    const std::shared_ptr<Waiter> waiter = found->second.lock();
    m_waiting.erase(found);
    // Its model tells the list, which repaints the item alone. One that could not be made
    // stays the placeholder.
    if (waiter)
        waiter->item->setIcon(icon.image.isNull() ? m_placeholder : QIcon(QPixmap::fromImage(icon.image)));
}

void SymbolIcons::dropAll()
{
    m_work.dropAll();
    m_waiting.clear();
}

void SymbolIcons::finish()
{
    m_work.finish();
}
