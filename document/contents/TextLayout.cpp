#include "document/contents/TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator)
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The lines keep their places and sizes; the glyphs are shaped again for the lines a view
    // draws, and kept from then on. Keeping every text's glyphs from the start costs an open
    // about twice the time and four times the memory of measuring the texts, while a view
    // shows few of them.
    m_layout = std::make_unique<QTextLayout>(shown, font);
    m_layout->beginLayout();
    while (m_layout->createLine().isValid()) {
    }
    m_layout->endLayout();
    ++g_made;

    // Drawn, each line stands on the one above; measured, as the font's measure places them,
    // a line's leading apart and each on a whole pixel.
    const qreal leading = QFontMetricsF(font).leading();
    qreal measuredHeight = -leading;
    qreal drawnHeight = 0;
    qreal width = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        QTextLine line = m_layout->lineAt(i);
        measuredHeight = std::ceil(measuredHeight + leading) + line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        line.setPosition(QPointF(0, drawnHeight));
        drawnHeight += line.height();
    }
    if (m_layout->lineCount() == 0)
        measuredHeight = 0;
    m_measured = QRectF(0, 0, width, measuredHeight).toAlignedRect().size();
    m_drawn = QRectF(0, 0, width, drawnHeight);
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
