#pragma once

#include <QByteArray>
#include <cstddef>

// What an engine ".mesh" file declares that decides what showing it costs, read from its
// chunks' headers and counts as the engine's reader finds them, without the vertices and
// indices themselves: the engine reads the file once, however many parts show it, and each
// part draws all of it in every frame.
struct MeshFileCounts {
    std::size_t subMeshes = 0;
    // Bytes of vertex and index data the engine reads and keeps in its buffers.
    std::size_t dataBytes = 0;
    // What one part draws in a frame: every sub-mesh's indices, and as many vertices of the
    // geometry it draws from as it can reach (at most one per index).
    std::size_t drawn = 0;
};

// The counts of the file, all zero when its chunks do not hold together or a count runs past
// the bytes that must hold what it counts (the 3D view then refuses the mesh unread).
MeshFileCounts countMeshFile(const QByteArray& bytes);
