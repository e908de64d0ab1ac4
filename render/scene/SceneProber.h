#pragma once

#include <OgreRay.h>

namespace Ogre {

class SceneManager;
class SceneNode;
class SubEntity;

// Ray picking of scene nodes for the 3D tools. Among the scene's visible entities whose
// node's probe mask shares a bit with the asked mask, the nearest triangle the ray meets
// wins. Triangles come from the meshes' vertex and index buffers (loaded with shadow
// buffers, so reading them costs no GPU round trip); the scene manager's own ray query
// does the bounding-box pass, which the octree keeps from visiting every entity.
class SceneProber
{
public:
    explicit SceneProber(SceneManager* sceneManager);
    ~SceneProber();
    SceneProber(const SceneProber&) = delete;
    SceneProber& operator=(const SceneProber&) = delete;

    // The node of the nearest hit, or null; on a hit the point and the sub-entity are
    // written when asked for.
    SceneNode* probe(const Ray& ray, unsigned mask, Vector3* hitPoint = nullptr,
                     SubEntity** subEntity = nullptr);

private:
    SceneManager* mSceneManager;
    class RaySceneQuery* mQuery;
};

} // namespace Ogre
