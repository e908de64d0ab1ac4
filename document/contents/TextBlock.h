#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>

class QTextLayout;

// A label's text as a block of lines in its font, one under the other: a line break or a line
// separator starts a new line, a tab or a carriage return shows as a space, as the font's
// measure of a text takes them. The text measures its size from it, and the plan draws it.
namespace textBlock {

// The text as it is laid out.
QString shown(const QString& text);

struct Measure {
    // The size QFontMetrics::size gives the text in its font, aligned left and top.
    QSize measured;
    // The rectangle the lines cover as drawn, from the top-left corner of the first line.
    QRectF drawn;
};
// Lays out every line of a layout made of shown(text) in the font, each standing on the one
// above from the origin, and measures them.
Measure layLines(QTextLayout& layout);

// The measured size of the text in the font, laid out in passing.
QSize measure(const QString& text, const QFont& font);

// How many blocks have been laid out so far, to draw or to measure.
std::size_t laidOut();

} // namespace textBlock
