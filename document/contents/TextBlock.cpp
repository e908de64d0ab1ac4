/*
 * Lays out text in lines and works out two sizes in one pass: the drawn rectangle and the font's
 * own measure. Callers that use layLines directly must build the layout from shown(text), as
 * measure does.
 */
#include "document/contents/TextBlock.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace textBlock {

namespace {
std::size_t g_laidOut = 0;
} // namespace

QString shown(const QString& text)
{
    QString block = text;
    block.replace(QLatin1Char('\n'), QChar::LineSeparator)
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    return block;
}

Measure layLines(QTextLayout& layout)
{
    layout.beginLayout();
    // No line width is set, so a line ends only at a line separator and never wraps.
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    ++g_laidOut;

    // Drawn, each line stands on the one above; measured, as the font's measure places them,
    // a line's leading apart and each on a whole pixel.
    const qreal leading = QFontMetricsF(layout.font()).leading();
    // Starting at minus the leading cancels it for the first line. With leading 0.5 and lines of
    // 14.25, two lines give 14.25, then 15 + 14.25 = 29.25, which is rounded out to 30.
    qreal measuredHeight = -leading;
    qreal drawnHeight = 0;
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        measuredHeight = std::ceil(measuredHeight + leading) + line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        line.setPosition(QPointF(0, drawnHeight));
        drawnHeight += line.height();
    }
    if (layout.lineCount() == 0)
        measuredHeight = 0;
    return {QRectF(0, 0, width, measuredHeight).toAlignedRect().size(), QRectF(0, 0, width, drawnHeight)};
}

QSize measure(const QString& text, const QFont& font)
{
    QTextLayout layout(shown(text), font);
    return layLines(layout).measured;
}

} // namespace textBlock

std::size_t textBlock::laidOut()
{
    return g_laidOut;
}
