/*
 * Computes a window's placements from its opening, without touching any node. Positions of the
 * parts are relative to containerPosition, which alone holds the place in the wall.
 */
#include "scene3d/building/WindowLayout.h"

#include <cmath>

namespace {

// The lining stands this far clear of the opening on every side and of the faces it joins.
constexpr float BayMargin = 0.0495f;
constexpr double BayGap = 0.001;
constexpr float BayBarWidth = 0.05f;

} // namespace

// The bars overlap at the corners: each runs the full width or height. For W = 1, H = 2 and t =
// 0.1 the top bar starts at z = 1.9 and the right one at x = 0.9.
std::array<FrameBar, 4> frameBars(const Ogre::Vector2& outer, const Ogre::Vector2& bar)
{
    const float W = outer.x, H = outer.y, d = bar.x, t = bar.y;
    return {{
        {Ogre::Vector3::ZERO, Ogre::Vector3(W, d, t)},
        {Ogre::Vector3::ZERO, Ogre::Vector3(t, d, H)},
        {Ogre::Vector3(0, 0, H - t), Ogre::Vector3(W, d, t)},
        {Ogre::Vector3(W - t, 0, 0), Ogre::Vector3(t, d, H)},
    }};
}

WindowLayout layoutWindow(const WindowOpening& o)
{
    WindowLayout l;
    const float fw = o.frameWidth;
    l.containerPosition = Ogre::Vector3(o.position, o.wallOffset + o.offset, o.vposition);

    l.outerFrame.position = Ogre::Vector3(0, -fw * 0.5f, 0);
    l.outerFrame.outerSize = Ogre::Vector2(o.width, o.height);
    l.outerFrame.barSize = Ogre::Vector2(fw, fw);

    // The extra 0.0175 is half a sash bar, so the sashes overlap by one bar in the middle. With
    // width 1.2 and frame 0.08 each is 0.5375 wide: A covers 0.08 to 0.6175, B 0.5825 to 1.12.
    const float sw = static_cast<float>(static_cast<double>(o.width * 0.5f - fw) + 0.0175);
    const float sh = o.height - 2 * fw;
    for (FramePlacement* sash : {&l.sashA, &l.sashB}) {
        sash->outerSize = Ogre::Vector2(sw, sh);
        sash->barSize = Ogre::Vector2(kSashBar, kSashBar);
    }
    // A lies in front of y = 0 and B behind it, so the overlapping bars do not share space.
    l.sashA.position = Ogre::Vector3(fw, -kSashBar, fw);
    l.sashB.position = Ogre::Vector3(sw + fw - kSashBar, 0, fw);

    if (o.offset == 0)
        return l;
    l.hasBay = true;
    const double half = o.wallThickness * 0.5;
    // The lining runs between the glazing and the wall's far face. Thickness 0.2 and offset 0.3
    // give y from -0.399 to 0.001; offset -0.3 gives -0.001 to 0.399.
    const float yb = o.offset > 0 ? static_cast<float>(-(half + o.offset - BayGap)) : static_cast<float>(-BayGap);
    l.bay.position = Ogre::Vector3(-BayMargin, yb, -BayMargin);
    l.bay.barSize = Ogre::Vector2(std::fabs(o.offset) + o.wallThickness * 0.5f, BayBarWidth);
    l.bay.outerSize = Ogre::Vector2(o.width + 0.1f - 0.001f, o.height + 0.1f - 0.001f);
    return l;
}
