#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QVector>

#include <functional>
#include <vector>

class DfxDataClass;
class QPainter;

// A drawing's strokes as a painter draws them, in drawing units: paths of the solid strokes
// and of the dashed (a path costs a painter far less than a call per record), each of at most
// kStrokesPerPath strokes so that a painter that stops between them stops soon, and the
// segments of zero length, which a path drops, yet a line drawn from a point to itself marks
// that point.
struct SymbolStrokes {
    static constexpr int kStrokesPerPath = 1024;

    std::vector<QPainterPath> solid;
    std::vector<QPainterPath> dashed;
    QVector<QPointF> dots;

    static SymbolStrokes of(const DfxDataClass& geometry);
    // Draws the strokes with the painter's pen colour. They are never filled, whatever the
    // painter's brush. With `goOn`, asked before each path: false stops the drawing there,
    // and paint returns false.
    bool paint(QPainter* painter, const std::function<bool()>& goOn = {}) const;
};
