#pragma once

#include <vector>

class RenderMaterial;

// A new default material that names the surface it covers (its "orginalName"), as the
// material slots of walls, openings and other entities are told apart.
RenderMaterial* newSlotMaterial(const char* orginalName);

// Destroys every material of the list and empties it.
void destroyMaterials(std::vector<RenderMaterial*>& materials);
