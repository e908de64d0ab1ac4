#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <cstdint>
#include <vector>

class BezierCurveLine2d;

// What the swept mesh of a moulding depends on besides its profile: the mitre of each end,
// the edge it rests on and its length in metres.
struct SweepInputs
{
    float headAngle0 = 0;
    float headAngle1 = 0;
    int relyEdge = 0;
    float length = 1;

    bool operator==(const SweepInputs& other) const
    {
        return headAngle0 == other.headAngle0 && headAngle1 == other.headAngle1 && relyEdge == other.relyEdge
               && length == other.length;
    }
    bool operator!=(const SweepInputs& other) const { return !(*this == other); }
};

// The profile (hundredths of a metre, x out of the face, y up) swept along z from 0 to 1.
// Every smooth run of the profile gets vertices of its own, so corner points are hard edges.
// u is the sweep position before the mitre (0 or 1), v the arc length along the profile
// divided by its total length. Normals and windings face away from the profile's inside,
// whichever way the profile runs.
struct ProfileSweep
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    // The arc length of the sampled profile in metres.
    float profileLength = 0;
};

ProfileSweep sweepProfile(const BezierCurveLine2d& profile, const SweepInputs& inputs);
