#pragma once

#include <cstddef>

class EnvCube3dObject;

// When reflection cubes are captured. A capture renders the scene six times and prefilters
// eight levels, a fifth of a second on a software renderer, and its map holds 8 MB: a design
// of a thousand cubes captured at once would block the GUI thread for minutes and take
// gigabytes. So captures wait in one queue and run a face per application tick, one cube's
// faces after another (a face leaves a tick whose frame is due to the frame), and at most
// MaxCubeMaps cubes hold a map, the first that asked. A cube beyond them waits, showing and
// lending no reflection, until a cube that holds one ends.
namespace EnvCubeCaptures {

constexpr std::size_t MaxCubeMaps = 16;

// Queues a capture of the cube; one already queued is not queued twice.
void request(EnvCube3dObject* cube);
// The cube made its map / the cube that held a map has ended: on a later tick the first cube
// still waiting for one is queued.
void mapTaken();
void mapReleased();

// Cubes holding a map and captures queued, for tests.
std::size_t mapsHeld();
std::size_t queued();

} // namespace EnvCubeCaptures
