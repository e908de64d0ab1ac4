#pragma once

namespace Ogre {
class Entity;
class SceneNode;
}

// Where a procedural object's entity hangs: on its node while the object's content is
// attached and its bounds are on. A shared mesh cannot carry a null box for one object, so
// bounds switched off take the entity off its node: the node then has no box, and the entity
// is neither drawn nor picked nor counted in its owner's bounds.
class ProceduralPlacement
{
public:
    // Each hangs the entity on the node or takes it off, as the two switches now say. An
    // entity put back takes `visible`: the node's visibility did not reach it while it was off.
    void setContentAttached(bool attached, Ogre::SceneNode& node, Ogre::Entity& entity, bool visible);
    void setBoundsEnabled(bool enabled, Ogre::SceneNode& node, Ogre::Entity& entity, bool visible);

private:
    void apply(Ogre::SceneNode& node, Ogre::Entity& entity, bool visible) const;

    bool m_contentAttached = true;
    bool m_boundsEnabled = true;
};
