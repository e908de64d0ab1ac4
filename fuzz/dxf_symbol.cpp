// The DXF symbol reader on arbitrary bytes, and the painting of what it read.
#include "document/symbols/DxfSymbol.h"
#include "fuzz/FuzzSupport.h"
#include "foundation/geometry/Vector2.h"

#include <QImage>
#include <QPainter>
#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    // The reader reports damaged files on standard error, once per input.
    std::cerr.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DxfSymbol symbol(writeScratchFile(data, size, "dxf"));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        DxfSymbol::paintIcon(&painter, symbol.geometry(), 32, 2, 1);
    }
    {
        QPainter painter(&image);
        painter.translate(16, 16);
        symbol.paintScaled(&painter, Vector2(1, 1));
    }
    return 0;
}
