#include "plan2d/items/CoverageMask.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Per row, what each pixel adds to the signed cover of the pixels from it rightwards: a row's
// running sum is each pixel's covered area, counted with its winding. Two cells more than the
// row's pixels take what edges at or past the right side add. With traces kept, it marks each
// pixel an edge passes through, as the float sums cannot tell a tiny cover from their rounding.
//
// Its cells are the thread's, kept from one coverage to the next: a paint of a large floor
// works out a band of a million pixels or more, and the system fills fresh memory page by page
// at a cost above that of the sums.
class Accumulator {
public:
    Accumulator(int width, int height, bool keepTraces)
        : m_width(width), m_height(height), m_cells(threadCells()), m_passed(threadPassed())
    {
        m_cells.assign(std::size_t(width + 2) * std::size_t(height), 0.0f);
        m_passed.assign(keepTraces ? std::size_t(width) * std::size_t(height) : 0, 0);
    }

    // An edge in the area's pixels. The parts beyond the left or right side are laid along it,
    // where they still wind the pixels to their right; those above or below add nothing.
    void addEdge(const QPointF& a, const QPointF& b)
    {
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
            return;
        double cuts[4] = {0};
        int count = 1;
        for (const double side : {0.0, double(m_width)}) {
            const double t = (side - a.x()) / (b.x() - a.x());
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
        if (count == 3 && cuts[1] > cuts[2])
            std::swap(cuts[1], cuts[2]);
        cuts[count++] = 1;
        const auto at = [&](double t) {
            const QPointF p = a + (b - a) * t;
            return QPointF(std::clamp(p.x(), 0.0, double(m_width)), p.y());
        };
        for (int i = 0; i + 1 < count; ++i) {
            const double middle = a.x() + (b.x() - a.x()) * (cuts[i] + cuts[i + 1]) / 2;
            addSegment(at(cuts[i]), at(cuts[i + 1]), middle >= 0 && middle <= m_width);
        }
    }

    QImage coverage(Qt::FillRule rule) const
    {
        QImage mask(m_width, m_height, QImage::Format_Alpha8);
        for (int y = 0; y < m_height; ++y) {
            const float* cells = row(y);
            uchar* out = mask.scanLine(y);
            double sum = 0;
            for (int x = 0; x < m_width; ++x) {
                sum += cells[x];
                double covered = std::abs(sum);
                if (covered > 1 && rule == Qt::OddEvenFill) {
                    covered = std::fmod(covered, 2.0);
                    if (covered > 1)
                        covered = 2 - covered;
                } else if (covered > 1) {
                    covered = 1;
                }
                out[x] = uchar(covered * 255 + 0.5);
                if (out[x] == 0 && !m_passed.empty() && m_passed[std::size_t(y) * std::size_t(m_width) + std::size_t(x)])
                    out[x] = 1;
            }
        }
        return mask;
    }

private:
    float* row(int y) { return m_cells.data() + std::size_t(y) * std::size_t(m_width + 2); }
    const float* row(int y) const { return m_cells.data() + std::size_t(y) * std::size_t(m_width + 2); }

    // A segment with its x within [0, width], row by row; `within` unless laid along a side.
    void addSegment(QPointF a, QPointF b, bool within)
    {
        if (a.y() == b.y())
            return;
        double winding = 1;
        if (a.y() > b.y()) {
            std::swap(a, b);
            winding = -1;
        }
        const double dxdy = (b.x() - a.x()) / (b.y() - a.y());
        const double top = std::max(a.y(), 0.0);
        const double bottom = std::min(b.y(), double(m_height));
        // top, left and right are not negative: a cast floors them, inline where std::floor
        // and std::ceil are calls, a few a row of every edge.
        for (int y = int(top); y < bottom; ++y) {
            const double y0 = std::max(double(y), top);
            const double y1 = std::min(double(y + 1), bottom);
            if (y1 <= y0)
                continue;
            const double x0 = a.x() + (y0 - a.y()) * dxdy;
            const double x1 = a.x() + (y1 - a.y()) * dxdy;
            const double left = std::clamp(std::min(x0, x1), 0.0, double(m_width));
            const double right = std::clamp(std::max(x0, x1), 0.0, double(m_width));
            addInRow(row(y), left, right, (y1 - y0) * winding);
            if (within && !m_passed.empty()) {
                const int first = std::min(int(left), m_width - 1);
                const int last = std::min(std::max(first, ceilOf(right) - 1), m_width - 1);
                std::fill(m_passed.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(m_width)) + first,
                          m_passed.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(m_width)) + last + 1, 1);
            }
        }
    }

    // Of a value that is not negative.
    static int ceilOf(double value)
    {
        const int whole = int(value);
        return whole < value ? whole + 1 : whole;
    }

    // A segment's piece within one row, from `left` to `right`, covering `cover` of the row's
    // height. Each column it passes gets its share of the cover: the pixel itself the part
    // right of the segment, the pixels beyond it all of it.
    static void addInRow(float* cells, double left, double right, double cover)
    {
        const int first = int(left);
        const int last = std::max(first, ceilOf(right) - 1);
        if (first == last) {
            const double middle = (left + right) / 2 - first;
            cells[first] += float(cover * (1 - middle));
            cells[first + 1] += float(cover * middle);
            return;
        }
        const double perUnit = cover / (right - left);
        for (int column = first; column <= last; ++column) {
            const double from = std::max(left, double(column));
            const double to = std::min(right, double(column + 1));
            const double share = perUnit * (to - from);
            const double middle = (from + to) / 2 - column;
            cells[column] += float(share * (1 - middle));
            cells[column + 1] += float(share * middle);
        }
    }

    static std::vector<float>& threadCells()
    {
        thread_local std::vector<float> cells;
        return cells;
    }
    static std::vector<unsigned char>& threadPassed()
    {
        thread_local std::vector<unsigned char> passed;
        return passed;
    }

    int m_width;
    int m_height;
    std::vector<float>& m_cells;
    // The pixels an edge passes through, when traces are kept.
    std::vector<unsigned char>& m_passed;
};

} // namespace

namespace CoverageMask {

QImage coverage(const QPolygonF& polygon, const QRect& area, Qt::FillRule rule, bool keepTraces)
{
    if (area.isEmpty())
        return QImage();
    Accumulator accumulator(area.width(), area.height(), keepTraces);
    const QPointF origin = area.topLeft();
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        accumulator.addEdge(polygon[j] - origin, polygon[i] - origin);
    return accumulator.coverage(rule);
}

} // namespace CoverageMask
