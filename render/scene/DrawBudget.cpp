/*
 * Estimates how much of a picture each box covers and how near it begins, then picks the draws
 * that fit a budget. boxShare and boxDepth yield values suited to a Draw's share and order, and
 * choose sorts by order and adds up the costs. Values that are no number are steered to the
 * cautious side: a full share, or the last place.
 */
#include "render/scene/DrawBudget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace drawBudget {

namespace {

// The plane just before the eye that the box is cut at: a point on it projects past any edge
// of the picture.
constexpr float kEyePlane = 1e-6f;

bool isNumber(const Ogre::AxisAlignedBox& box)
{
    const Ogre::Vector3& low = box.getMinimum();
    const Ogre::Vector3& high = box.getMaximum();
    return !(std::isnan(low.x) || std::isnan(low.y) || std::isnan(low.z) || std::isnan(high.x) || std::isnan(high.y)
             || std::isnan(high.z));
}

// Bit 0 of the corner's number picks high x, bit 1 high y and bit 2 high z, so corner 5 is (high,
// low, high). boxShare finds the box's edges by these bits.
std::array<Ogre::Vector3, 8> cornersOf(const Ogre::AxisAlignedBox& box)
{
    const Ogre::Vector3& low = box.getMinimum();
    const Ogre::Vector3& high = box.getMaximum();
    std::array<Ogre::Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = Ogre::Vector3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    return corners;
}

} // namespace

float cost(const Draw& draw)
{
    // The least is applied after the clamp, so it can raise the cost above one picture.
    return std::max(std::isnan(draw.share) ? 1.0f : std::clamp(draw.share, 0.0f, 1.0f), draw.least);
}

std::vector<bool> choose(const std::vector<Draw>& draws, float pictures)
{
    std::vector<std::size_t> order(draws.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // NaN would break the ordering that the sort needs, so it becomes infinity.
    auto orderOf = [&draws](std::size_t i) {
        return std::isnan(draws[i].order) ? std::numeric_limits<float>::infinity() : draws[i].order;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&orderOf](std::size_t a, std::size_t b) { return orderOf(a) < orderOf(b); });
    std::vector<bool> chosen(draws.size(), false);
    float spent = 0.0f;
    for (std::size_t i : order) {
        const float counted = cost(draws[i]);
        // The first draw that does not fit ends the picture, even if a later one would fit. Costs
        // 0.5, 0.75 and 0.25 against 1 choose only the first. Written as a negation, the test also
        // stops on NaN.
        if (!(spent + counted <= pictures))
            break;
        spent += counted;
        chosen[i] = true;
    }
    return chosen;
}

float boxShare(const Ogre::Matrix4& viewProjection, const Ogre::AxisAlignedBox& box)
{
    if (box.isNull())
        return 0.0f;
    if (box.isInfinite() || !isNumber(box))
        return 1.0f;
    const std::array<Ogre::Vector3, 8> corners = cornersOf(box);
    std::array<Ogre::Vector4, 8> clip;
    for (int i = 0; i < 8; ++i)
        clip[i] = viewProjection * Ogre::Vector4(corners[i].x, corners[i].y, corners[i].z, 1.0f);
    Ogre::Vector2 low(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Ogre::Vector2 high = -low;
    bool seen = false;
    auto add = [&](const Ogre::Vector4& p) {
        const Ogre::Vector2 xy(p.x / p.w, p.y / p.w);
        low.makeFloor(xy);
        high.makeCeil(xy);
        seen = true;
    };
    for (int i = 0; i < 8; ++i) {
        if (clip[i].w >= kEyePlane)
            add(clip[i]);
        // Each edge once, from the corner without the bit to the one with it.
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit)
                continue;
            const Ogre::Vector4& a = clip[i];
            const Ogre::Vector4& b = clip[i | bit];
            // Only an edge that crosses the plane is cut, so the two w differ and the division is
            // defined.
            if ((a.w >= kEyePlane) != (b.w >= kEyePlane))
                add(a + (b - a) * ((kEyePlane - a.w) / (b.w - a.w)));
        }
    }
    // Every corner lies behind the eye's plane.
    if (!seen)
        return 0.0f;
    const float width = std::min(high.x, 1.0f) - std::max(low.x, -1.0f);
    const float height = std::min(high.y, 1.0f) - std::max(low.y, -1.0f);
    // Without this, NaN would fail the comparisons below and count as nothing covered.
    if (std::isnan(width) || std::isnan(height))
        return 1.0f;
    // The whole picture is 2 x 2 in these units, hence the quarter: a width and height of 1 cover
    // 0.25.
    return width > 0.0f && height > 0.0f ? width * height * 0.25f : 0.0f;
}

float boxDepth(const Ogre::Affine3& view, const Ogre::AxisAlignedBox& box)
{
    // choose puts a NaN order last.
    if (box.isNull() || !isNumber(box))
        return std::numeric_limits<float>::quiet_NaN();
    if (box.isInfinite())
        return 0.0f;
    float least = std::numeric_limits<float>::infinity();
    for (const Ogre::Vector3& corner : cornersOf(box))
        least = std::min(least, -(view * corner).z);
    // A box around the eye has corners behind it; it begins at 0, not at a negative depth.
    return std::isnan(least) ? least : std::max(least, 0.0f);
}

} // namespace drawBudget
