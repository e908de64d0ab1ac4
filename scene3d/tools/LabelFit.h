#pragma once

#include <Overlay/OgreOverlayElement.h>

// A caption box of the widgets overlay (made from the "SdkTrays/Label" template, in pixels):
// the caption set, the box as wide as the caption's text with a margin either side and the
// text centred in it. A box of fixed width runs far past a short text and cuts a long one.
void fitLabelToCaption(Ogre::OverlayElement* box, const Ogre::DisplayString& caption);

// The width in pixels that the text area draws the text at.
float captionWidth(const Ogre::OverlayElement& textArea, const Ogre::DisplayString& text);
