#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <memory>

class QPainter;
class QTextLayout;

// A label's text laid out once in its font for the plan to draw (textBlock: its lines one
// under the other). Measuring the text and drawing it at every repaint use the same layout:
// laying out a text of thousands of lines costs far more than drawing the few lines a view
// shows.
class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays the text out in the font, unless it is laid out so already.
    void lay(const QString& text, const QFont& font);

    QString text() const { return m_text; }
    QFont font() const { return m_font; }
    int lineCount() const;
    // The size QFontMetrics::size gives the text in its font, aligned left and top.
    QSize measuredSize() const { return m_measured; }
    // The rectangle the lines cover as drawn, from the top-left corner of the first line.
    QRectF drawnRect() const { return m_drawn; }
    // Draws the lines that cross `visible` (all of them when it is empty) with the painter's
    // pen, the first line's top-left corner at the painter's origin.
    void draw(QPainter* painter, const QRectF& visible) const;

    // How many texts have been laid out so far.
    static std::size_t made();

private:
    QString m_text;
    QFont m_font;
    std::unique_ptr<QTextLayout> m_layout;
    QSize m_measured;
    QRectF m_drawn;
};
