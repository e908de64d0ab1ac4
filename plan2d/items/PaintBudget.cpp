#include "plan2d/items/PaintBudget.h"

#include "plan2d/items/CoverageMask.h"
#include "plan2d/items/PlanFill.h"
#include "plan2d/items/ShownPolygon.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

unsigned long long g_paintUnderWay = 0;
unsigned long long g_paints = 0;

// The repainted area in cells: how many times over the items drawn so far cover each, and
// which cells that covers deeply enough to hide what lies beneath. A cell at the area's right
// or bottom side may hold less than a whole cell.
class Cells {
public:
    explicit Cells(const QRect& area)
        : m_origin(area.topLeft()), m_columns((area.width() + kCell - 1) / kCell),
          m_rows((area.height() + kCell - 1) / kCell), m_depth(std::size_t(m_columns) * std::size_t(m_rows), 0.0),
          m_capacity(m_depth.size(), 0.0), m_hidden(m_depth.size(), 0),
          m_hiddenBefore(std::size_t(m_columns + 1) * std::size_t(m_rows + 1), 0)
    {
        for (int row = 0; row < m_rows; ++row) {
            const int height = std::min(kCell, area.height() - row * kCell);
            for (int column = 0; column < m_columns; ++column) {
                const int width = std::min(kCell, area.width() - column * kCell);
                m_capacity[index(column, row)] = width * height / (double(kCell) * kCell);
            }
        }
    }

    QPointF inCells(const QPointF& pixel) const { return (pixel - m_origin) / kCell; }
    QRectF inCells(const QRectF& pixels) const { return QRectF(inCells(pixels.topLeft()), pixels.size() / kCell); }

    // The cells a rectangle in cells touches.
    QRect span(const QRectF& inCells) const
    {
        const double left = std::floor(inCells.left()), top = std::floor(inCells.top());
        const double right = std::ceil(inCells.right()), bottom = std::ceil(inCells.bottom());
        if (!(left < m_columns && top < m_rows && right > 0 && bottom > 0))
            return QRect();
        return QRect(QPoint(int(std::max(left, 0.0)), int(std::max(top, 0.0))),
                     QPoint(int(std::min(right, double(m_columns))) - 1, int(std::min(bottom, double(m_rows))) - 1));
    }

    // From now on a cell covered this many times over hides what lies beneath it: fewer, never
    // more.
    void hideFrom(double depth)
    {
        m_hidingDepth = depth;
        for (std::size_t at = 0; at < m_depth.size(); ++at)
            updateHidden(at);
    }

    bool allHidden() const { return m_hiddenCount == m_depth.size(); }

    // Whether every cell of the span hides what lies beneath it.
    bool hides(const QRect& span)
    {
        if (allHidden())
            return true;
        if (m_hiddenCount == 0)
            return false;
        if (m_sumsStale) {
            for (int row = 0; row < m_rows; ++row) {
                for (int column = 0; column < m_columns; ++column)
                    m_hiddenBefore[sumIndex(column + 1, row + 1)] =
                        m_hidden[index(column, row)] + m_hiddenBefore[sumIndex(column, row + 1)]
                        + m_hiddenBefore[sumIndex(column + 1, row)] - m_hiddenBefore[sumIndex(column, row)];
            }
            m_sumsStale = false;
        }
        const int hidden = m_hiddenBefore[sumIndex(span.right() + 1, span.bottom() + 1)]
                           - m_hiddenBefore[sumIndex(span.left(), span.bottom() + 1)]
                           - m_hiddenBefore[sumIndex(span.right() + 1, span.top())]
                           + m_hiddenBefore[sumIndex(span.left(), span.top())];
        return hidden == span.width() * span.height();
    }

    // Whether a fill covering the span's cells as `coverage` says shows in any of them; with
    // `outweighing`, only where it covers more of a cell than all that covers it already.
    bool shows(const QImage& coverage, const QRect& span, bool outweighing) const
    {
        for (int y = 0; y < span.height(); ++y) {
            const uchar* covered = coverage.constScanLine(y);
            for (int x = 0; x < span.width(); ++x) {
                const std::size_t at = index(span.left() + x, span.top() + y);
                if (covered[x] != 0 && !m_hidden[at] && (!outweighing || covered[x] / 255.0 > m_depth[at]))
                    return true;
            }
        }
        return false;
    }

    // What lines `width` pixels wide cover of each cell they pass within the area, in cells,
    // and the pixels they cover there in all. Kept until the next lines are traced: asked of
    // every item under the view, it allocates nothing once it has grown.
    struct Traced {
        std::vector<std::pair<std::size_t, double>> cells;
        double pixels = 0;
    };
    const Traced& trace(const QVarLengthArray<QLineF, 8>& lines, double width)
    {
        Traced& traced = m_traced;
        traced.cells.clear();
        traced.pixels = 0;
        const QRectF area(0, 0, m_columns, m_rows);
        std::vector<double>& crossings = m_crossings;
        for (const QLineF& line : lines) {
            QLineF inCells(this->inCells(line.p1()), this->inCells(line.p2()));
            if (!clipToArea(inCells, area))
                continue;
            const double length = inCells.length();
            traced.pixels += length * kCell * width;
            // Where the line crosses from one cell to the next, as parts of its length.
            crossings.assign({0.0, 1.0});
            const auto cross = [&](double from, double to) {
                if (from == to)
                    return;
                for (double at = std::floor(std::min(from, to)) + 1; at < std::max(from, to); ++at)
                    crossings.push_back((at - from) / (to - from));
            };
            cross(inCells.x1(), inCells.x2());
            cross(inCells.y1(), inCells.y2());
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                const double part = crossings[i + 1] - crossings[i];
                if (part <= 0)
                    continue;
                const QPointF middle = inCells.pointAt((crossings[i] + crossings[i + 1]) / 2);
                const int column = std::clamp(int(middle.x()), 0, m_columns - 1);
                const int row = std::clamp(int(middle.y()), 0, m_rows - 1);
                traced.cells.emplace_back(index(column, row), part * length * width / kCell);
            }
        }
        return traced;
    }

    // Whether traced lines show in any cell they pass; with `outweighing`, only where they cover
    // more of a cell than all that covers it already.
    bool shows(const Traced& traced, bool outweighing) const
    {
        for (const auto& [at, covered] : traced.cells) {
            if (!m_hidden[at] && (!outweighing || covered > m_depth[at]))
                return true;
        }
        return false;
    }

    void cover(const Traced& traced)
    {
        for (const auto& [at, covered] : traced.cells) {
            m_depth[at] += covered;
            updateHidden(at);
        }
    }

    // Adds a drawn fill; the area it covers, in cells.
    double cover(const QImage& coverage, const QRect& span)
    {
        double covered = 0;
        for (int y = 0; y < span.height(); ++y) {
            const uchar* line = coverage.constScanLine(y);
            for (int x = 0; x < span.width(); ++x) {
                if (line[x] == 0)
                    continue;
                const std::size_t at = index(span.left() + x, span.top() + y);
                covered += line[x] / 255.0;
                m_depth[at] += line[x] / 255.0;
                updateHidden(at);
            }
        }
        return covered;
    }

private:
    static constexpr int kCell = PaintBudget::kCellPixels;

    // Cuts the line to the area; false when nothing of it lies within.
    static bool clipToArea(QLineF& line, const QRectF& area)
    {
        double from = 0, to = 1;
        const QPointF d = line.p2() - line.p1();
        const auto keep = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double t = q / p;
            if (p < 0)
                from = std::max(from, t);
            else
                to = std::min(to, t);
            return from <= to;
        };
        if (!(keep(-d.x(), line.x1() - area.left()) && keep(d.x(), area.right() - line.x1())
              && keep(-d.y(), line.y1() - area.top()) && keep(d.y(), area.bottom() - line.y1())))
            return false;
        line = QLineF(line.pointAt(from), line.pointAt(to));
        return std::isfinite(line.x1()) && std::isfinite(line.y1()) && std::isfinite(line.x2()) && std::isfinite(line.y2());
    }

    std::size_t index(int column, int row) const { return std::size_t(row) * std::size_t(m_columns) + std::size_t(column); }
    std::size_t sumIndex(int column, int row) const
    {
        return std::size_t(row) * std::size_t(m_columns + 1) + std::size_t(column);
    }

    // Depth only grows and the depth that hides only falls: a hidden cell stays hidden.
    void updateHidden(std::size_t at)
    {
        // The coverage comes in 255ths, rounded: half of one to spare for each layer.
        if (m_hidden[at] || m_depth[at] + m_hidingDepth * 0.5 / 255 < m_hidingDepth * m_capacity[at])
            return;
        m_hidden[at] = 1;
        ++m_hiddenCount;
        m_sumsStale = true;
    }

    QPointF m_origin;
    int m_columns;
    int m_rows;
    // How many cells' worth each cell is covered, and how much of a whole cell it holds.
    std::vector<double> m_depth;
    std::vector<double> m_capacity;
    double m_hidingDepth = PaintBudget::kCellDepth;
    std::vector<int> m_hidden;
    std::size_t m_hiddenCount = 0;
    // The hidden cells above and left of each cell corner, made again when asked after a
    // change: an item's span is judged at once, however many cells it touches.
    std::vector<int> m_hiddenBefore;
    bool m_sumsStale = false;
    Traced m_traced;
    std::vector<double> m_crossings;
};

} // namespace

// What the items drawn so far fill, and whether the next is drawn.
class PaintBudget::Walk::Weighing {
public:
    Weighing(const QRect& pixels, const QTransform& sceneToView, double pixelRatio)
        : m_pixels(pixels), m_cells(pixels), m_view(double(pixels.width()) * double(pixels.height())),
          m_sceneToView(sceneToView), m_toPixels(QTransform::fromScale(pixelRatio, pixelRatio))
    {
    }

    // Whether the paint leaves the item out; if not, what it fills is added.
    bool leavesOut(const QGraphicsItem& item, PlanFill& fill)
    {
        if (m_filled >= PaintBudget::kWholeViews * m_view || m_cells.allHidden())
            return true;
        if (!m_deep && m_filled >= PaintBudget::kDeepViews * m_view) {
            m_deep = true;
            m_cells.hideFrom(1);
        }
        const QTransform toDevice = item.deviceTransform(m_sceneToView) * m_toPixels;
        // Judged first by its bounds, which the item keeps.
        const QRect touched = m_cells.span(m_cells.inCells(toDevice.mapRect(item.boundingRect())));
        if (touched.isEmpty())
            return false;
        if (m_cells.hides(touched))
            return true;
        const PlanFill::Filled filled = fill.filledArea(toDevice);
        const QPolygonF cut = ShownPolygon::clip(filled.outline, QRectF(m_pixels));
        QPolygonF inCells;
        inCells.reserve(cut.size());
        for (const QPointF& corner : cut)
            inCells << m_cells.inCells(corner);
        const QRect span = m_cells.span(inCells.boundingRect());
        const Cells::Traced& traced = m_cells.trace(filled.strokes, filled.strokeWidth);
        if (span.isEmpty() && traced.cells.empty())
            return false;
        // A fill too small to cover a 255th of a cell still draws its outline there.
        const QImage coverage = span.isEmpty() ? QImage() : CoverageMask::coverage(inCells, span, filled.rule, true);
        if (!(!span.isEmpty() && m_cells.shows(coverage, span, m_deep)) && !m_cells.shows(traced, m_deep))
            return true;
        if (!span.isEmpty()) {
            const double covered = m_cells.cover(coverage, span) * PaintBudget::kCellPixels * PaintBudget::kCellPixels;
            const QRectF bounds = cut.boundingRect();
            m_filled += filled.costsBounds ? std::max(covered, bounds.width() * bounds.height()) : covered;
        }
        m_cells.cover(traced);
        m_filled += traced.pixels;
        return false;
    }

private:
    QRect m_pixels;
    Cells m_cells;
    double m_view;
    QTransform m_sceneToView;
    QTransform m_toPixels;
    // The pixels the items drawn fill.
    double m_filled = 0;
    bool m_deep = false;
};

PaintBudget::Walk::Walk(const QRect& pixels, const QTransform& sceneToView, double pixelRatio)
    : m_weighing(std::make_unique<Weighing>(pixels, sceneToView, pixelRatio))
{
}

PaintBudget::Walk::~Walk() = default;

bool PaintBudget::Walk::leavesOut(const QGraphicsItem& item, PlanFill& fill)
{
    return m_weighing->leavesOut(item, fill);
}

PaintBudget::PaintBudget(const QGraphicsScene& scene, const QRect& exposed, const QTransform& sceneToView,
                         double pixelRatio)
    : m_outer(g_paintUnderWay)
{
    g_paintUnderWay = ++g_paints;
    const QRect pixels = QRectF(QPointF(exposed.topLeft()) * pixelRatio, QSizeF(exposed.size()) * pixelRatio).toAlignedRect();
    if (pixels.isEmpty())
        return;
    Walk walk(pixels, sceneToView, pixelRatio);
    const QRectF shown = sceneToView.inverted().mapRect(QRectF(exposed));
    for (QGraphicsItem* item : scene.items(shown, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, sceneToView)) {
        if (auto* fill = dynamic_cast<PlanFill*>(item); fill && walk.leavesOut(*item, *fill))
            leaveOut(*fill);
    }
}

PaintBudget::~PaintBudget()
{
    g_paintUnderWay = m_outer;
}

unsigned long long PaintBudget::paintUnderWay()
{
    return g_paintUnderWay;
}

void PaintBudget::leaveOut(PlanFill& item)
{
    item.m_leftOutBy = g_paintUnderWay;
}

bool PlanFill::isLeftOut() const
{
    return m_leftOutBy != 0 && m_leftOutBy == PaintBudget::paintUnderWay();
}

double PlanFill::strokeWidth(const QPen& pen, const QTransform& toDevice)
{
    if (pen.style() == Qt::NoPen)
        return 0;
    const double width = pen.isCosmetic() ? pen.widthF() : pen.widthF() * std::sqrt(std::abs(toDevice.determinant()));
    return std::max(width, 1.0);
}

void PlanFill::addOutline(Filled& drawn, const QRectF& rect, const QTransform& toDevice)
{
    const QPointF corners[] = {toDevice.map(rect.topLeft()), toDevice.map(rect.topRight()),
                               toDevice.map(rect.bottomRight()), toDevice.map(rect.bottomLeft())};
    for (int i = 0; i < 4; ++i)
        drawn.strokes.push_back(QLineF(corners[i], corners[(i + 1) % 4]));
}
