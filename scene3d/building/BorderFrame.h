#pragma once

#include "scene3d/scene/SceneContainerNode.h"

#include <OgreColourValue.h>
#include <OgreMaterial.h>

#include <vector>

class HouseBox;

namespace Ogre {
class Entity;
}

// A rectangle of four box bars in its container's x-z plane: a window frame, a sash frame
// or the lining of a bay window. Owners write the two sizes, then call update.
class BorderFrame : public SceneContainerNode
{
public:
    // Bars with a private copy of "box_default_material" each, or all showing the material
    // given.
    explicit BorderFrame(SceneContainerNode* parent, const Ogre::MaterialPtr& material = {});
    ~BorderFrame() override;

    void update();
    // Bottom, left, top, right.
    void collectEntities(std::vector<Ogre::Entity*>& entities) const;
    void setMaterial(const Ogre::MaterialPtr& material);
    void setBoundsEnabled(bool enabled);
    void attachContent(bool attach) override;

    // Outer width and height.
    Ogre::Vector2 outerSize = Ogre::Vector2::ZERO;
    // Depth across the frame and width of a bar in its plane.
    Ogre::Vector2 barSize = Ogre::Vector2::ZERO;
    const Ogre::ColourValue colour = Ogre::ColourValue::White;
    HouseBox* bottom = nullptr;
    HouseBox* left = nullptr;
    HouseBox* top = nullptr;
    HouseBox* right = nullptr;
};
