#pragma once

// Registers the 3D objects of walls (their doors and windows come with them), room areas,
// ceiling boxes and pillars with the 3D object creators.
void registerBuilding3dObjects();
