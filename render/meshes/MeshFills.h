#pragma once

#include <cstdint>

namespace Ogre {
class Mesh;
}

// When each mesh was last filled anew in place. Such a mesh keeps its entities, often its box
// and the sizes of its buffers, so what keeps a drawing of it from frame to frame (the depth
// maps of the sun and the lamps) asks this instead. The stock mesh's own state count cannot
// serve: an entity whose mesh changes state builds its sub-entities afresh, with the mesh's
// materials in place of its own.
namespace MeshFills {

// Gives the mesh a serial no fill had before.
void noteFilled(const Ogre::Mesh* mesh);
// The serial of the mesh's last fill; 0 for a mesh never noted.
std::uint64_t lastFilled(const Ogre::Mesh* mesh);
// The mesh is going away.
void forget(const Ogre::Mesh* mesh);

} // namespace MeshFills
