#pragma once

#include "foundation/geometry/Vector2.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPen>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <memory>

// A dimension line between two plan points: two arrows pointing out from a label with the
// length in millimetres, and two extension lines at the measured points. The line stands
// `offset` metres to the side of the measured points and is flipped for directions that
// point left, so that the label never reads upside down.
// One item paints it all: a plan may hold a hundred thousand of them, and the scene's cost is
// per item. It keeps the label's text and its glyphs, laid out once for every indicator that
// shows the same text.
class QGraphicsDistanceIndicator : public QGraphicsItem {
public:
    // With no parent the indicator is added to the scene.
    QGraphicsDistanceIndicator(QGraphicsItem* parent, QGraphicsScene* scene);
    ~QGraphicsDistanceIndicator() override;

    // Metres; takes effect at the next setPoints.
    void setOffset(float offset) { m_offset = offset; }
    float offset() const { return m_offset; }
    // Plan points in metres. Points closer than 1e-5 m leave the layout as it was.
    void setPoints(const Vector2& from, const Vector2& to);
    // A yellow box behind the label, which then turns black.
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }

    // The layout, in the indicator's coordinates (x along the measured points, from the first).
    const QString& text() const { return m_text; }
    // The label's box is (0, 0, size) in its own coordinates, text y growing downwards.
    QSizeF labelSize() const { return m_labelSize; }
    // Where the label's box centre stands.
    QPointF labelCentre() const { return m_labelCentre; }
    // From the label's own coordinates to the indicator's.
    QTransform labelTransform() const;
    // Where each arrow starts: it points away from the label, to its extension line.
    QPointF arrow1Start() const { return m_arrow1Start; }
    QPointF arrow2Start() const { return m_arrow2Start; }
    QLineF extension1() const { return m_extension1; }
    QLineF extension2() const { return m_extension2; }
    // The yellow box: the label's box, when highlighted; empty otherwise.
    QRectF highlightBox() const;
    // The lines' pen, and the one that outlines the label's glyphs.
    static QPen linePen();
    QPen labelPen() const;

    // The label text of a length: the nearest whole millimetre.
    static QString millimetreText(float metres);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // How many label texts have been laid out so far, and how many are kept now (those some
    // indicator shows).
    static std::size_t labelsLaidOut();
    static std::size_t labelsKept();

    struct Glyphs;

private:
    // The shaft and the two head strokes of an arrow from `start` along x by `length` (its
    // sign the direction), in the indicator's coordinates.
    static void arrowLines(const QPointF& start, float length, QLineF* lines);
    void updateBounds();

    float m_offset = 0.5f;
    bool m_highlighted = false;
    QString m_text;
    std::shared_ptr<const Glyphs> m_glyphs;
    QSizeF m_labelSize;
    QPointF m_labelCentre;
    bool m_flipped = false;
    QPointF m_arrow1Start;
    QPointF m_arrow2Start;
    float m_arrowLength = 0;
    QLineF m_extension1;
    QLineF m_extension2;
    QRectF m_bounds;
};
