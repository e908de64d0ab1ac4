#pragma once

#include <OgreMesh.h>

#include <string>

// The engine meshes that belong to one 3D object each: floors, mouldings, line segments, gizmo
// shapes, cube probes, spot lamps' light volumes, the sky box. The engine lists every mesh of a
// resource group in the order made and, to remove one, walks that list from its oldest entry;
// the scene takes its objects down newest first, so each removal walked past every mesh still
// there. These meshes live in a group of their own, and while an ObjectMeshRemovals lives they
// leave the engine only when it ends, oldest first, each then found at the head of the list.

// The group, made on first use.
const std::string& objectMeshGroup();

// Takes a mesh of the group out of the engine now or, while an ObjectMeshRemovals lives, when
// it ends. A null mesh is passed over.
void removeObjectMesh(const Ogre::MeshPtr& mesh);

// Held while many objects are taken down at once. They nest; the outermost removes.
class ObjectMeshRemovals
{
public:
    ObjectMeshRemovals();
    ~ObjectMeshRemovals();
    ObjectMeshRemovals(const ObjectMeshRemovals&) = delete;
    ObjectMeshRemovals& operator=(const ObjectMeshRemovals&) = delete;
};
