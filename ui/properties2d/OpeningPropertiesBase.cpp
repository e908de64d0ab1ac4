/*
 * Shows and edits the two lengths that every wall opening has. Values go to the boxes in
 * millimetres and come back in metres, and an edit records the field before it calls the setter,
 * so that the undo step holds the old value.
 */
#include "ui/properties2d/OpeningPropertiesBase.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "ui/properties2d/Millimetres.h"
#include "widgets/ShownValues.h"

#include <QDoubleSpinBox>
#include <algorithm>

namespace {
float positionOnWall(const WallAttachment& opening, double position)
{
    double last = position;
    if (const HomeWall* wall = opening.wall())
        last = static_cast<double>(wall->getLength()) - opening.getWidth();
    // On a 4 m wall a 0.9 m opening asked to go to 3.5 stops at 3.1. On a 0.8 m wall the limit
    // would be -0.1; raising it to 0 keeps the bounds of std::clamp in order, which it requires.
    return static_cast<float>(std::clamp(position, 0.0, std::max(0.0, last)));
}
} // namespace

void OpeningPropertiesBase::showWidthAndPosition(const WallAttachment& opening, QDoubleSpinBox* width,
                                                 QDoubleSpinBox* position)
{
    showNumber(width, millimetresOf(opening.getWidth()));
    showNumber(position, millimetresOf(opening.getPosition()));
}

void OpeningPropertiesBase::editWidth(const char* where, double millimetres)
{
    edit<WallAttachment>(where, [this, millimetres](WallAttachment* opening) {
        record(opening, "width");
        opening->setWidth(static_cast<float>(metresOf(millimetres)));
    });
}

void OpeningPropertiesBase::editPosition(const char* where, double millimetres)
{
    edit<WallAttachment>(where, [this, millimetres](WallAttachment* opening) {
        record(opening, "position");
        opening->setPosition(positionOnWall(*opening, metresOf(millimetres)));
    });
}
