#pragma once

// Registers the 3D objects of the lighting environment, the lamps and the reflection cubes
// with the 3D-object creator registry.
void registerLightingObjects();
