#include "render/meshes/MeshFills.h"

#include <unordered_map>

namespace {

// Meshes are built and filled on the GUI thread alone.
struct Fills
{
    std::uint64_t last = 0;
    std::unordered_map<const Ogre::Mesh*, std::uint64_t> byMesh;
};

Fills& fills()
{
    static Fills kept;
    return kept;
}

} // namespace

namespace MeshFills {

void noteFilled(const Ogre::Mesh* mesh)
{
    Fills& all = fills();
    all.byMesh[mesh] = ++all.last;
}

std::uint64_t lastFilled(const Ogre::Mesh* mesh)
{
    const Fills& all = fills();
    const auto found = all.byMesh.find(mesh);
    return found == all.byMesh.end() ? 0 : found->second;
}

void forget(const Ogre::Mesh* mesh)
{
    fills().byMesh.erase(mesh);
}

} // namespace MeshFills
