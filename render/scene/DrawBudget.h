#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMatrix4.h>

#include <vector>

// What one picture (a frame of the view, a face of a capture, a depth map) may draw. A software
// rasterizer spends on a draw what it covers of the picture, whatever stands in front of it,
// and something on the draw itself: thousands of solids stacked where the camera looks would
// each cover the picture once more. The draws are taken in order, the nearest first, and drawn
// while what they cover stays within a number of whole pictures, each counting at least a
// least share; the others are left out of that picture. What a room holds in view stays far
// inside the budgets the pictures are drawn with.
namespace drawBudget {

// What a frame of the view may shade in all, in whole views: its solids take half
// (SolidDrawBudget) and its light passes the other half (LightPassBudget). A software
// rasterizer spends about as much on a whole view of solids as on a whole view of a point
// light's pass, and a frame's processor time is spread over both.
constexpr float kViewsPerFrame = 32.0f;

struct Draw
{
    float order; // the smaller, the sooner drawn
    float share; // the part of the picture it covers (boxShare)
    float least; // what it counts however little it covers: its draws
};

// What a draw counts against the budget: its share, at least its least and at most a whole
// picture beside it; a share that is no number counts a whole picture.
float cost(const Draw& draw);

// Which draws a picture takes: by order, the smaller first (equal ones and orders that are no
// number last, in the order given), while what they cost stays within `pictures`.
std::vector<bool> choose(const std::vector<Draw>& draws, float pictures);

// The part of a picture a box covers seen through viewProjection (the render system's clip
// space, x and y within -w..w): the rectangle that the box's projection, cut at the plane of
// the eye, spans within the picture. A box reaching past the eye's plane spans to the picture's
// edge on that side; one out of the picture covers nothing; one that is no number the whole.
float boxShare(const Ogre::Matrix4& viewProjection, const Ogre::AxisAlignedBox& box);

// How far before the eye (view: the camera's view matrix, looking down -z) the box begins: the
// least depth of its corners, 0 for a box reaching the eye's plane, and a box that is no number
// comes last.
float boxDepth(const Ogre::Affine3& view, const Ogre::AxisAlignedBox& box);

} // namespace drawBudget
