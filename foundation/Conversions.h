#pragma once

#include <OgreColourValue.h>
#include <QColor>
#include <QString>
#include <string>

// Conversions between Qt's and the 3D engine's strings and colours. The engine's own
// string type belongs to its overlay component: render/engine/OverlayText.h converts to it.

std::string toLocal8String(const QString& text);
// Each channel x 255, truncated toward zero.
QColor toQColor(const Ogre::ColourValue& colour);
// Each channel (0-255) / 255.
Ogre::ColourValue toColourValue(const QColor& colour);
