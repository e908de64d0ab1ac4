#pragma once

#include <OgreVector.h>

#include <memory>
#include <string>

class LineObject;

namespace Ogre {
class OverlayElement;
}

// A measured line with an arrowhead and a cross tick at each end, and its length in
// millimetres written beside its midpoint in the view's widget overlay. The text is placed
// when the points are set and stays there when the camera moves afterwards.
class DistanceLabel
{
public:
    DistanceLabel();
    ~DistanceLabel();
    DistanceLabel(const DistanceLabel&) = delete;
    DistanceLabel& operator=(const DistanceLabel&) = delete;

    void setPoints(const Ogre::Vector3& a, const Ogre::Vector3& b);
    void setVisible(bool visible);

    // "750mm" for 0.7509 m: the fraction is dropped; lengths past the int range read its top.
    static std::string lengthText(float metres);

    LineObject* line() const { return m_line.get(); }
    // Null while the engine has no widget overlay (no window) or lacks the label template.
    Ogre::OverlayElement* text() const { return m_text; }
    const std::string& caption() const { return m_caption; }
    bool isVisible() const { return m_visible; }

private:
    std::unique_ptr<LineObject> m_line;
    Ogre::OverlayElement* m_text = nullptr;
    std::string m_caption;
    bool m_visible = true;
};
