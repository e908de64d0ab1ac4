/*
 * Draws a dimension line between two points, with its length in millimetres in a screen overlay at
 * the middle. The constructor fixes which of ten points are joined, and setPoints supplies their
 * positions in that same order. The text box is optional: without the overlay or its template
 * m_text stays null and the line works alone.
 */
#include "scene3d/tools/DistanceLabel.h"

#include "foundation/UniqueNames.h"
#include "render/meshes/LineObject.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <climits>
#include <cmath>

namespace {
const char* const LabelTemplate = "SdkTrays/Label";
constexpr Ogre::uint8 LabelQueue = 80;
constexpr float Tick = 0.05f;
} // namespace

DistanceLabel::DistanceLabel()
{
    const std::vector<Ogre::Vector3> points(10, Ogre::Vector3::ZERO);
    // Index pairs, one per segment: 0-3 is the shaft, 0-1 and 0-2 the arrowhead at the first
    // point, 3-4 and 3-5 the one at the second, 6-7 and 8-9 the end bars.
    m_line = std::make_unique<LineObject>(points, std::vector<uint16_t>{0, 1, 0, 2, 0, 3, 3, 4, 3, 5, 6, 7, 8, 9});
    m_line->entity()->setRenderQueueGroup(LabelQueue);

    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!ViewGlobals::widgetsOverlay || !overlays || !overlays->hasOverlayElement(LabelTemplate, true))
        return;
    // Overlay element names must be unique, hence the generated prefix.
    Ogre::OverlayElement* element = overlays->createOverlayElementFromTemplate(
        LabelTemplate, "BorderPanel", nextUniqueName() + "distancerText");
    auto* container = dynamic_cast<Ogre::OverlayContainer*>(element);
    if (!container) {
        overlays->destroyOverlayElement(element);
        return;
    }
    m_text = container;
    ViewGlobals::widgetsOverlay->add2D(container);
}

DistanceLabel::~DistanceLabel()
{
    if (!m_text)
        return;
    if (ViewGlobals::widgetsOverlay)
        ViewGlobals::widgetsOverlay->remove2D(static_cast<Ogre::OverlayContainer*>(m_text));
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays)
        return;
    // The engine destroys an element without its children, which would stay registered.
    auto* container = static_cast<Ogre::OverlayContainer*>(m_text);
    // Collected first, because removeChild changes the container that is being walked.
    std::vector<Ogre::OverlayElement*> children;
    for (const auto& child : container->getChildren())
        children.push_back(child.second);
    for (Ogre::OverlayElement* child : children) {
        container->removeChild(child->getName());
        overlays->destroyOverlayElement(child);
    }
    overlays->destroyOverlayElement(m_text);
}

std::string DistanceLabel::lengthText(float metres)
{
    const double mm = double(metres) * 1000.0;
    // NaN and negatives read 0; anything past the int range its top.
    const double clamped = !(mm > 0) ? 0.0 : (mm >= double(INT_MAX) ? double(INT_MAX) : mm);
    // The cast cuts off fractions: 1.2345 m gives 1234.5 and reads 1234mm.
    return std::to_string(static_cast<int>(clamped)) + "mm";
}

void DistanceLabel::setPoints(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    const Ogre::Vector3 d = (b - a).normalisedCopy();
    const Ogre::Vector3 c = ViewGlobals::cameraDirection();
    // A line within about 18 degrees of the view direction would make the cross product nearly
    // zero, so the camera's right takes its place.
    const Ogre::Vector3 r = std::abs(c.dotProduct(d)) > 0.95f ? ViewGlobals::cameraRight() : c;
    const Ogre::Vector3 s = d.crossProduct(r).normalisedCopy();

    std::vector<Ogre::Vector3> p(10);
    // With a at the origin, b at (1, 0, 0) and the view along +Y, s is +Z: p[6] is (0, 0, 0.05)
    // and p[1] is (0.05, 0, 0.05), so the arrowhead opens towards b. Equal points make d and s
    // zero, and all ten points fall together.
    p[0] = a;
    p[3] = b;
    p[6] = a + Tick * s;
    p[7] = a - Tick * s;
    p[1] = p[6] + Tick * d;
    p[2] = p[7] + Tick * d;
    p[8] = b + Tick * s;
    p[9] = b - Tick * s;
    p[4] = p[8] - Tick * d;
    p[5] = p[9] - Tick * d;
    m_line->setPoints(p);

    m_caption = lengthText((b - a).length());
    if (!m_text)
        return;
    auto* container = static_cast<Ogre::OverlayContainer*>(m_text);
    container->getChild(m_text->getName() + "/LabelCaption")->setCaption(m_caption);
    if (ViewGlobals::viewport) {
        const Ogre::Vector2 m = ViewGlobals::worldToScreen((a + b) / 2);
        // Set before position and size, which are read in the current metrics mode. Half of 60 by
        // 24 is taken off to centre the box on the midpoint.
        m_text->setMetricsMode(Ogre::GMM_PIXELS);
        m_text->setPosition(std::trunc(m.x) - 30, std::trunc(m.y) - 12);
        m_text->setDimensions(60, 24);
    }
    // A label hidden through setVisible still follows its points but stays hidden.
    if (m_visible)
        m_text->show();
}

void DistanceLabel::setVisible(bool visible)
{
    m_visible = visible;
    if (m_text)
        visible ? m_text->show() : m_text->hide();
    m_line->setVisible(visible);
}
