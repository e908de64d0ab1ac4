#include "plan2d/items/QGraphicsDistanceIndicator.h"

#include "foundation/ClampedCast.h"

#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsArrow.h"

#include <QFont>
#include <QGlyphRun>
#include <QGraphicsScene>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

// A label's glyph outlines and box, laid out as a one-line QGraphicsSimpleTextItem lays out
// its text, so that the label keeps the place and look it had as one.
struct QGraphicsDistanceIndicator::Glyphs {
    QPainterPath outlines;
    QSizeF size;
};

namespace {

const QFont& labelFont()
{
    static const QFont font(QStringLiteral("RomanS"));
    return font;
}

std::size_t g_laidOut = 0;

QGraphicsDistanceIndicator::Glyphs layOut(const QString& text)
{
    ++g_laidOut;
    QGraphicsDistanceIndicator::Glyphs glyphs;
    glyphs.outlines.setFillRule(Qt::WindingFill);
    QTextLayout layout(text, labelFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return glyphs;
    line.setPosition(QPointF(0, 0));
    glyphs.size = QSizeF(line.naturalTextWidth(), line.height());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < indexes.size(); ++i)
            glyphs.outlines.addPath(font.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    return glyphs;
}

// The glyphs of each text some indicator shows, by text. Never destroyed: indicators may
// outlive the program's statics.
QHash<QString, std::weak_ptr<const QGraphicsDistanceIndicator::Glyphs>>& shownGlyphs()
{
    static auto* shown = new QHash<QString, std::weak_ptr<const QGraphicsDistanceIndicator::Glyphs>>;
    return *shown;
}

// Labels are lengths: the indicators of one length share its glyphs, laid out once and kept
// while one of them shows it, so that a repaint lays nothing out again however many lengths a
// plan shows, and what is kept is what the plan's indicators show, which the design's limits
// bound; the glyphs of a plan that goes go with its indicators.
std::shared_ptr<const QGraphicsDistanceIndicator::Glyphs> glyphsOf(const QString& text)
{
    auto& shown = shownGlyphs();
    if (std::shared_ptr<const QGraphicsDistanceIndicator::Glyphs> known = shown.value(text).lock())
        return known;
    std::shared_ptr<const QGraphicsDistanceIndicator::Glyphs> made(
        new QGraphicsDistanceIndicator::Glyphs(layOut(text)), [text](const QGraphicsDistanceIndicator::Glyphs* glyphs) {
            shownGlyphs().remove(text);
            delete glyphs;
        });
    shown.insert(text, made);
    return made;
}

QColor highlightColor()
{
    return QColor(255, 255, 100, 255);
}

} // namespace

QGraphicsDistanceIndicator::QGraphicsDistanceIndicator(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItem(parent)
{
    if (!parent && scene)
        scene->addItem(this);
}

QGraphicsDistanceIndicator::~QGraphicsDistanceIndicator() = default;

std::size_t QGraphicsDistanceIndicator::labelsLaidOut()
{
    return g_laidOut;
}

std::size_t QGraphicsDistanceIndicator::labelsKept()
{
    return std::size_t(shownGlyphs().size());
}

QString QGraphicsDistanceIndicator::millimetreText(float metres)
{
    // A length that arithmetic left a hair short of a whole millimetre (a 1,800 mm bed measured
    // after a move) reads as that millimetre, not the one below.
    return QString::number(clampToInt(std::round(double(metres) * 1000.0)));
}

void QGraphicsDistanceIndicator::setPoints(const Vector2& from, const Vector2& to)
{
    const float s = PlanStyle::kSceneScale;
    Vector2 dir = to - from;
    const float len = dir.length();
    if (len < 1e-5f)
        return;
    dir.normalise();
    const float angle = dir.angle();
    float d = m_offset * s;
    float e = len < 0.5f ? d + 35 : d;
    const bool flipped = angle > 90 && angle < 270;
    if (flipped) {
        d = -d;
        e = -e;
    }

    prepareGeometryChange();
    m_text = millimetreText(len);
    m_glyphs = glyphsOf(m_text);
    m_labelSize = m_glyphs->size;
    const float g = (len - static_cast<float>(m_labelSize.width() + 20) / s) / 2;
    m_arrowLength = g * s;
    m_arrow1Start = QPointF(g * s, d);
    m_arrow2Start = QPointF((len - g) * s, d);
    m_labelCentre = QPointF(len * s / 2, e);
    m_flipped = flipped;
    if (d >= 0) {
        m_extension1 = QLineF(0, -10, 0, d + 10);
        m_extension2 = QLineF(len * s, -10, len * s, d + 10);
    } else {
        m_extension1 = QLineF(0, 10, 0, d - 10);
        m_extension2 = QLineF(len * s, 10, len * s, d - 10);
    }
    setPos(from.x * s, from.y * s);
    setRotation(angle);
    updateBounds();
}

void QGraphicsDistanceIndicator::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    update();
}

QTransform QGraphicsDistanceIndicator::labelTransform() const
{
    const qreal w = m_labelSize.width();
    const qreal h = m_labelSize.height();
    // Text y grows downwards; the plan's y axis points up.
    QTransform label = QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, h);
    if (m_flipped)
        label = label * QTransform().rotate(180) * QTransform::fromTranslate(w / 2, h / 2);
    else
        label = label * QTransform::fromTranslate(-w / 2, -h / 2);
    return label * QTransform::fromTranslate(m_labelCentre.x(), m_labelCentre.y());
}

QRectF QGraphicsDistanceIndicator::highlightBox() const
{
    if (!m_highlighted)
        return QRectF();
    const QSizeF size = m_labelSize;
    return QRectF(m_labelCentre - QPointF(size.width() / 2, size.height() / 2), size);
}

QPen QGraphicsDistanceIndicator::linePen()
{
    return PlanStyle::pen(Qt::white);
}

QPen QGraphicsDistanceIndicator::labelPen() const
{
    return PlanStyle::pen(m_highlighted ? Qt::black : Qt::white);
}

void QGraphicsDistanceIndicator::arrowLines(const QPointF& start, float length, QLineF* lines)
{
    // Drawn as an arrow item turned to its direction draws it.
    const qreal sign = length < 0 ? -1 : 1;
    const QTransform place = QTransform::fromScale(sign, sign) * QTransform::fromTranslate(start.x(), start.y());
    const std::array<QLineF, 3> parts = QGraphicsArrow::lines(std::abs(length));
    for (std::size_t i = 0; i < parts.size(); ++i)
        lines[i] = place.map(parts[i]);
}

void QGraphicsDistanceIndicator::updateBounds()
{
    QLineF lines[6];
    arrowLines(m_arrow1Start, -m_arrowLength, lines);
    arrowLines(m_arrow2Start, m_arrowLength, lines + 3);
    QRectF bounds = labelTransform().mapRect(QRectF(QPointF(0, 0), m_labelSize));
    for (const QLineF& line : lines)
        bounds |= QRectF(line.p1(), line.p2()).normalized();
    bounds |= QRectF(m_extension1.p1(), m_extension1.p2()).normalized();
    bounds |= QRectF(m_extension2.p1(), m_extension2.p2()).normalized();
    // The highlight box is the label's box, already in. A cosmetic pen has no width here: the
    // view widens what it redraws by the pixels such a pen reaches beyond the geometry.
    const qreal margin = linePen().widthF() / 2;
    m_bounds = bounds.adjusted(-margin, -margin, margin, margin);
}

QRectF QGraphicsDistanceIndicator::boundingRect() const
{
    return m_bounds;
}

void QGraphicsDistanceIndicator::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_text.isEmpty())
        return;
    if (m_highlighted) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlightColor());
        painter->drawRect(highlightBox());
    }

    const QPainterPath& outlines = m_glyphs->outlines;
    painter->save();
    painter->setTransform(labelTransform(), true);
    // Text is drawn smooth whatever the view's hints.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::black);
    painter->setPen(labelPen());
    painter->drawPath(outlines);
    painter->restore();

    QLineF lines[8];
    arrowLines(m_arrow1Start, -m_arrowLength, lines);
    arrowLines(m_arrow2Start, m_arrowLength, lines + 3);
    lines[6] = m_extension1;
    lines[7] = m_extension2;
    painter->setPen(linePen());
    painter->drawLines(lines, 8);
}
