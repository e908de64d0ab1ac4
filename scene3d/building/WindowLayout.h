#pragma once

#include "scene3d/building/WallLayout.h"

#include <OgreVector.h>

#include <array>

// Where the parts of a window go: the outer frame, the two sashes and the lining of a bay
// window, in the window object's frame (x along the wall, y across, z up from the sill).
// Pure arithmetic, so the layout can be checked without an engine.

// One bar of a rectangular frame: its box's minimum corner and size.
struct FrameBar
{
    Ogre::Vector3 position;
    Ogre::Vector3 size;
};

// The bottom, left, top and right bars of a frame outerSize (W, H) of bars barSize (depth
// d across, width t in the frame's plane), filling x 0..W, y 0..d, z 0..H.
std::array<FrameBar, 4> frameBars(const Ogre::Vector2& outerSize, const Ogre::Vector2& barSize);

// A frame's container position and its two sizes.
struct FramePlacement
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector2 outerSize = Ogre::Vector2::ZERO;
    Ogre::Vector2 barSize = Ogre::Vector2::ZERO;
};

struct WindowOpening : OpeningInWall
{
    float frameWidth = 0.08f;
    // How far the glazing stands out of the wall's centre line (0: a plain window).
    float offset = 0;
};

struct WindowLayout
{
    // The window object's container in the wall's frame.
    Ogre::Vector3 containerPosition;
    FramePlacement outerFrame;
    // Each sash: its container and the frame inside it.
    FramePlacement sashA, sashB;
    // Present only for a bay window (offset not 0).
    bool hasBay = false;
    FramePlacement bay;
};

// Sashes are 0.035 deep and wide; their panes hang halfway through that depth.
constexpr float kSashBar = 0.035f;

WindowLayout layoutWindow(const WindowOpening& window);
