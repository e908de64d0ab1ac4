#include "scene3d/tools/LabelFit.h"

#include <Overlay/OgreFont.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <cmath>

namespace {
// Room either side of the text, pixels.
constexpr float kMargin = 8.0f;
} // namespace

float captionWidth(const Ogre::OverlayElement& textArea, const Ogre::DisplayString& text)
{
    const auto* area = dynamic_cast<const Ogre::TextAreaOverlayElement*>(&textArea);
    if (!area || !area->getFont())
        return 0.0f;
    const Ogre::Font& font = *area->getFont();
    // As the text area lays a line out: a space is its own width, any other glyph as wide as
    // its aspect times the character height.
    float width = 0.0f;
    for (Ogre::DisplayString::const_iterator c = text.begin(); c != text.end(); ++c) {
        const Ogre::Font::CodePoint point = c.getCharacter();
        width += point == ' ' ? area->getSpaceWidth() : font.getGlyphAspectRatio(point) * area->getCharHeight();
    }
    return width;
}

void fitLabelToCaption(Ogre::OverlayElement* box, const Ogre::DisplayString& caption)
{
    auto* container = dynamic_cast<Ogre::OverlayContainer*>(box);
    Ogre::OverlayElement* text = container ? container->getChild(box->getName() + "/LabelCaption") : nullptr;
    if (!text)
        return;
    text->setCaption(caption);
    const float width = std::ceil(captionWidth(*text, caption)) + 2 * kMargin;
    box->setWidth(width);
    text->setLeft(width / 2);
}
