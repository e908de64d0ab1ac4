#pragma once

#include <QString>

#include <vector>

class RenderMaterial;

// A new default material that names the surface it covers (its "orginalName"), as the
// material slots of walls, openings and other entities are told apart. A name given as a
// QStringLiteral is shared by every slot of that name: a design makes thousands of slots of
// a dozen names.
RenderMaterial* newSlotMaterial(const QString& orginalName);
RenderMaterial* newSlotMaterial(const char* orginalName);

// Destroys every material of the list and empties it.
void destroyMaterials(std::vector<RenderMaterial*>& materials);
