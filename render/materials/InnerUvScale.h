#pragma once

#include <OgreVector.h>

namespace Ogre {
class Pass;
class Renderable;
} // namespace Ogre

// A surface's own texture tiling, "innerUvScale" of our vertex programs, carried by its
// renderable as a custom parameter, so that surfaces of every size can show one material. The
// G-buffer pass takes it from each renderable that carries one; a material drawn on its own
// takes it once its pass reads it per renderable. A renderable without one shows its
// material's constant.
constexpr size_t InnerUvScaleParameter = 2;

void setInnerUvScale(Ogre::Renderable* renderable, const Ogre::Vector2& scale);
// The pass's vertex program takes innerUvScale from each renderable drawn with it from then
// on ("param_named_auto innerUvScale custom 2"); copies of the material made later do too. A
// pass whose program lacks the constant is left as it is.
void readInnerUvScalePerRenderable(Ogre::Pass* pass);
