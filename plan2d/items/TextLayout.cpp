#include "plan2d/items/TextLayout.h"

#include "document/contents/TextBlock.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

std::size_t g_made = 0;

} // namespace

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;

void TextLayout::lay(const QString& text, const QFont& font)
{
    if (m_layout && text == m_text && font == m_font)
        return;
    m_text = text;
    m_font = font;
    // The lines keep their places and sizes; the glyphs are shaped again for the lines a view
    // draws, and kept from then on. Keeping every text's glyphs from the start costs an open
    // about twice the time and four times the memory of measuring the texts, while a view
    // shows few of them.
    m_layout = std::make_unique<QTextLayout>(textBlock::shown(text), font);
    const textBlock::Measure measure = textBlock::layLines(*m_layout);
    ++g_made;
    m_measured = measure.measured;
    m_drawn = measure.drawn;
}

int TextLayout::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

void TextLayout::draw(QPainter* painter, const QRectF& visible) const
{
    if (!m_layout)
        return;
    int first = 0;
    int end = m_layout->lineCount();
    if (!visible.isEmpty()) {
        // The lines run down in order: those that cross the rectangle follow one another.
        const auto below = [this](qreal y) {
            int low = 0;
            int high = m_layout->lineCount();
            while (low < high) {
                const int middle = (low + high) / 2;
                const QTextLine line = m_layout->lineAt(middle);
                if (line.y() + line.height() <= y)
                    low = middle + 1;
                else
                    high = middle;
            }
            return low;
        };
        first = below(visible.top());
        end = std::max(first, below(visible.bottom()) + 1);
        end = std::min(end, m_layout->lineCount());
    }
    for (int i = first; i < end; ++i)
        m_layout->lineAt(i).draw(painter, QPointF(0, 0));
}

std::size_t TextLayout::made()
{
    return g_made;
}
