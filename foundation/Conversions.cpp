/*
 * Converts Qt text to local 8-bit strings, and colours both ways.
 */
#include "foundation/Conversions.h"

std::string toLocal8String(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QColor toQColor(const Ogre::ColourValue& colour)
{
    // A channel of 0.5 gives 127.5, cut to 127, which toColourValue returns as about 0.498.
    return QColor(int(colour.r * 255), int(colour.g * 255), int(colour.b * 255), int(colour.a * 255));
}

Ogre::ColourValue toColourValue(const QColor& colour)
{
    return Ogre::ColourValue(colour.red() / 255.0f, colour.green() / 255.0f, colour.blue() / 255.0f,
                             colour.alpha() / 255.0f);
}
