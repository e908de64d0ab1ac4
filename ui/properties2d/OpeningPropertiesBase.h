#pragma once

#include "ui/properties2d/IPropertyWidget.h"

class QDoubleSpinBox;
class WallAttachment;

// What the door and the window widgets share: an opening's width and the position of its
// near edge along the wall, both shown in millimetres.
class OpeningPropertiesBase : public IPropertyWidget
{
protected:
    using IPropertyWidget::IPropertyWidget;

    static void showWidthAndPosition(const WallAttachment& opening, QDoubleSpinBox* width, QDoubleSpinBox* position);
    // The width is kept within the rest of the wall beyond the opening.
    void editWidth(const char* where, double millimetres);
    // The position is kept between the wall's start and its length less the opening's width,
    // as placing an opening keeps it, so that the opening never reaches past the wall's end.
    // An opening on no wall only stays at 0 or more.
    void editPosition(const char* where, double millimetres);
};
