#pragma once

#include <OgreDataStream.h>
#include <QImage>
#include <QSize>
#include <QString>

// The picture a texture reference names, decoded by the engine's own image codecs so that a
// thumbnail shows what the renderer reads, stretched to exactly `size` and in 8-bit RGBA.
// "embed:<name>" reads from the design's embedded files, "inner:<path>" from the program's
// texture and model folders, anything else is a file path. The codec is chosen by the
// ending: png, jpg or jpeg, tga, bmp. An unknown ending, a missing engine, resource or file,
// and data the codec cannot decode give an empty image.
QImage loadTextureImage(const QString& reference, const QSize& size);

// The same in two steps, so that the decode may run on a worker thread: the picture's bytes
// opened where the engine's resources are (the GUI thread), null for none; then decoded on
// any thread while the engine's codecs live.
Ogre::DataStreamPtr openTexturePicture(const QString& reference);
QImage decodeTextureImage(const QString& reference, const Ogre::DataStreamPtr& picture, const QSize& size);
