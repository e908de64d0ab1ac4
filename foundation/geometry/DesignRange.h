#pragma once

// How far from the origin, and how large, any coordinate or size of a design may be: 10 km
// in plan metres (moulding profiles count in centimetres and stay far inside too). A building
// plan needs a fraction of it; float still resolves below a millimetre, the plan's finest
// unit, up to 16 km; and squares, sums and scales of such values stay far inside float
// range, so lengths, bounds and the 3D engine's boxes never overflow. A file's larger values
// are damage, refused like "nan".
constexpr float kMaxDesignMagnitude = 10000.0f;
