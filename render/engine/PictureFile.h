#pragma once

#include <QString>

namespace Ogre {
class Image;
}

// Encodes the picture in the format its path's ending names (png, jpg, ...) and puts the file
// in place only once all of it is written, so a failed save leaves nothing behind and the file
// is never seen half written. False, logged, when the format is unknown or the file cannot be
// written. Every picture of the engine's is saved through here, never with Ogre::Image::save:
// the engine's own file writer frees the encoder's buffer otherwise than it was taken.
bool savePicture(Ogre::Image& picture, const QString& path);
