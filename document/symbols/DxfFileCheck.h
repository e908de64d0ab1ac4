#pragma once

#include <string>

// dxflib trusts the counts a drawing declares. Reading a light polyline, spline or leader it
// allocates and zeroes arrays as long as a count says (4 * count doubles and so on, in int
// arithmetic, which can overflow) the moment it reads the count; at the entity's end it hands
// over as many items as the counts it holds, and those stay until another count replaces
// them, so a later entity of the same kind that declares none hands them over again. A short
// hostile file can thereby exhaust memory, take minutes, or write far past a heap block.
//
// This reads the file the way dxflib 3.26 does (its line splitting, its number parsing, an
// entity started by group code 0 or 9, the last value kept when the file ends after a group
// code) and follows the counts as dxflib keeps them.
struct DxfReadCost {
    // Groups dxflib reads, each a code line and a value line.
    long long groups = 0;
    // Items dxflib allocates from declared counts: polyline and leader vertices, spline
    // knots, control points and fit points (at most 32 bytes each).
    long long allocated = 0;
    // Items dxflib hands over from those arrays at the ends of entities.
    long long handedOver = 0;
    // dxflib and a plain line reader part ways at a NUL byte; a text drawing never holds one.
    bool holdsNul = false;
};
DxfReadCost dxfReadCost(const std::string& localPath);

// Whether dxflib may read the file: no NUL byte, and neither what dxflib allocates nor what it
// hands over exceeds the groups the file holds (in a sound drawing every counted item has a
// group of its own, and is handed over once).
bool dxfFileIsSafeToRead(const std::string& localPath);
