#pragma once

#include <QByteArray>
#include <string>

// Whether bytes may be handed to the engine's ".mesh" reader. That reader trusts the file: it
// walks chunks by their ids, reads counts and then that many items, and takes the bounds as
// given, so a length, count or index that disagrees with the rest reads past its buffers or
// stops the program on one of the engine's assertions.
//
// What passes is what the program writes itself ("[MeshSerializer_v1.100]", little-endian):
// one mesh, not skeletal, with an optional shared geometry, one or more triangle-list
// sub-meshes (16- or 32-bit indices, shared or own geometry), its bounds and an optional
// sub-mesh name table. Every chunk fills its parent exactly; every count matches the bytes of
// its chunk; vertex elements are floats or byte colours that fit their vertex; positions are
// finite; every index names a vertex; the bounds are finite with min <= max. Any other chunk
// is refused.
//
// Empty when the bytes pass, otherwise what is wrong (for the log).
std::string meshFileFault(const QByteArray& bytes);
