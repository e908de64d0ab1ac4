/*
 * Converts wide text to the caption type by way of UTF-8.
 */
#include "render/engine/OverlayText.h"

#include <QString>

Ogre::UTFString toUTFString(const wchar_t* text)
{
    return Ogre::UTFString(QString::fromWCharArray(text).toUtf8().toStdString());
}
