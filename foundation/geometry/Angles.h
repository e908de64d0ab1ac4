#pragma once

// Angles stored in entities are degrees. The conversion factor is the rounded 0.017453293
// rather than the exact pi/180, so that values written by earlier versions read back
// unchanged.

float degToRad(float degrees);
float radToDeg(float radians);

// An angle in [0, 360).
float normalizeAngle360(float degrees);
// x - 360 when x > 180, else x: folds [0, 360) into (-180, 180].
float foldAngle180(float degrees);

// Computed in double, returned as float.
float asinFloat(float x);
float sqrtFloat(float x);
