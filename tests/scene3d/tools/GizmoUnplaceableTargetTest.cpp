// A gizmo placed at its target's position, turn and size must not hand the engine a target
// that cannot be placed (set through the code to NaN or beyond any design): the engine would
// end the program on its assertion.
#include "scene3d/GizmoToolFixture.h"

#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"

#include <OgreSceneNode.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

bool isFinite(const Ogre::Vector3& v)
{
    // Rejects NaN as well as both infinities in any component.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Walks down from the given node and stops at the first position or size that is not finite, since
// one bad parent spoils what hangs below it.
bool allNodesFinite(const Ogre::SceneNode* node)
{
    if (!isFinite(node->_getDerivedPosition()) || !isFinite(node->_getDerivedScale()))
        return false;
    for (const Ogre::Node* child : node->getChildren()) {
        if (!allNodesFinite(static_cast<const Ogre::SceneNode*>(child)))
            return false;
    }
    return true;
}

using GizmoUnplaceableTargetTest = GizmoToolFixture;

TEST_F(GizmoUnplaceableTargetTest, GizmosStayWhereTheEngineCanPlaceThem)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each edit spoils one property. 1e30 is finite, yet its square is beyond the float range, so
    // lengths and distances computed from it overflow to infinity.
    const struct {
        const char* what;
        std::function<void(HomeObject*)> edit;
    } edits[] = {
        {"position NaN", [nan](HomeObject* e) { e->setPosition3d({nan, 0, 0}); }},
        {"position infinite", [inf](HomeObject* e) { e->setPosition3d({0, inf, 0}); }},
        {"position far out", [](HomeObject* e) { e->setPosition3d({0, 0, 1e30f}); }},
        {"turn NaN", [nan](HomeObject* e) { e->setOrientation({nan, 0, 0, 1}); }},
        {"scale infinite", [inf](HomeObject* e) { e->setScale3d({inf, 1, 1}); }},
    };
    Move3DViewHandler move;
    Rotate3DViewHandler rotate;
    Scale3DViewHandler scale;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        // A new target gives each edit a healthy object to start from; it is shown first and
        // spoiled afterwards.
        HomeObject* target = makeObject(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
        PlacedObject3d* shown = show(target);
        e.edit(target);
        service.setHandler(&move, 1);
        service.setHandler(&rotate, 2);
        service.setHandler(&scale, 3);
        move.setTarget(shown, target);
        rotate.setTarget(target, shown);
        scale.setTarget(target, target);
        // Forces the derived transforms of the whole tree to be worked out now, as the check below
        // reads them.
        ViewGlobals::sceneManager()->getRootSceneNode()->_update(true, false);
        EXPECT_TRUE(allNodesFinite(ViewGlobals::sceneManager()->getRootSceneNode()));
        // Empties the slots so that the next round sets up the three tools again from the start.
        service.clearToolHandlers();
    }
}

} // namespace
