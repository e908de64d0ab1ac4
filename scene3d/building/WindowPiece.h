#pragma once

#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMaterial.h>

#include <array>

class BorderFrame;

namespace Ogre {
class Entity;
}

// A sash: a frame of four thin bars around a pane of ten glass strips. All sashes share one
// strip mesh, built by the first and kept for the run.
class WindowPiece : public SceneContainerNode
{
public:
    static constexpr const char* GlassMeshName = "window_grass_mesh_fiqjf92";
    static constexpr int StripCount = 10;

    // The frame's bars show frameMaterial.
    WindowPiece(SceneContainerNode* parent, const Ogre::MaterialPtr& frameMaterial);
    ~WindowPiece() override;

    // The frame, then the pane stretched over the frame's outer rectangle, halfway through
    // the depth of its bars.
    void layout();

    BorderFrame* frame = nullptr;
    Ogre::SceneNode* glassRoot = nullptr;
    std::array<Ogre::Entity*, StripCount> glass{};
};
