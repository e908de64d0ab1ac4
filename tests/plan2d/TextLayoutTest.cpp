// A label's layout draws only the lines a view shows: a text of thousands of lines costs a
// repaint the few lines in sight.
#include "plan2d/items/TextLayout.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The rows of the picture with a drawn pixel.
std::vector<int> drawnRows(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // One pixel above the threshold is enough for a row, so each row is listed once, top
            // to bottom, and front and back are the drawn extent.
            if (qGray(image.pixel(x, y)) > 60) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

TEST(TextLayout, DrawsOnlyTheLinesThatCrossTheVisibleRectangle)
{
    QFont font;
    font.setPixelSize(20);
    TextLayout layout;
    layout.lay(QStringLiteral("HHH\nHHH\nHHH\nHHH"), font);
    ASSERT_EQ(layout.lineCount(), 4);
    // Four equal lines in one font share the height evenly, so line i covers the rows from i *
    // line to (i + 1) * line.
    const qreal line = layout.drawnRect().height() / 4;
    struct Case {
        const char* name;
        QRectF visible;
        int firstLine, lastLine;
    } cases[] = {
        {"everything", QRectF(), 0, 3},
        {"within the second line", QRectF(0, line * 1.2, 50, line * 0.5), 1, 1},
        {"across the second and third", QRectF(0, line * 1.5, 50, line), 1, 2},
        {"from above to the first", QRectF(0, -100, 50, 100 + line * 0.5), 0, 0},
        {"below the last", QRectF(0, line * 4.5, 50, 10), 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(100, int(line * 4) + 10, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        layout.draw(&painter, c.visible);
        painter.end();
        const std::vector<int> rows = drawnRows(image);
        if (c.firstLine > c.lastLine) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), int(c.firstLine * line));
        EXPECT_LT(rows.front(), int((c.firstLine + 1) * line));
        EXPECT_GE(rows.back(), int(c.lastLine * line));
        EXPECT_LT(rows.back(), int((c.lastLine + 1) * line));
    }
}

TEST(TextLayout, LaysTheSameTextAndFontOutOnce)
{
    QFont font;
    font.setPixelSize(20);
    TextLayout layout;
    // The count is shared by all layouts, so only its growth from here is compared.
    const std::size_t before = TextLayout::made();
    layout.lay(QStringLiteral("one\ntwo"), font);
    layout.lay(QStringLiteral("one\ntwo"), font);
    EXPECT_EQ(TextLayout::made(), before + 1);
    font.setPixelSize(21);
    layout.lay(QStringLiteral("one\ntwo"), font);
    layout.lay(QStringLiteral("one\ntwo!"), font);
    // One layout for the first text, one for the 21-pixel font and one for the changed text; the
    // repeated call added none.
    EXPECT_EQ(TextLayout::made(), before + 3);
}
