#pragma once

#include "DocumentTestSupport.h"

#include "document/symbols/DxfSymbol.h"
#include "foundation/XmlFile.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>
#include <string>

inline QString symbolData(const char* name)
{
    return QStringLiteral(HOMEDESIGN_TEST_DATA "/") + QString::fromLatin1(name);
}

// A symbol rebuilt from a "DxfSymbol" element written out as text.
inline std::unique_ptr<DxfSymbol> symbolFromXml(const char* xml)
{
    XmlDocument document;
    if (!parseXmlBytes(QByteArray(xml), document) || !document.root())
        return nullptr;
    return std::make_unique<DxfSymbol>(document.root());
}

// The symbol stored into a fresh document and printed, as a design file would hold it.
inline std::string storedText(const DxfSymbol& symbol)
{
    rapidxml::xml_document<> document;
    return printElement(symbol.saveXml(document, &document));
}

// A black canvas the symbol tests paint on in white.
inline QImage blankCanvas(int size = 200)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

inline bool lit(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && QColor(image.pixel(x, y)).lightness() > 60;
}

// Some pixel within radius of p is drawn.
inline bool litNear(const QImage& image, QPointF p, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (lit(image, qRound(p.x()) + dx, qRound(p.y()) + dy))
                return true;
    return false;
}

inline int litCount(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += lit(image, x, y) ? 1 : 0;
    return n;
}
