#pragma once

class HouseBox;
class ObjectBase3d;
class RenderMaterial;

// The one textured box of a ceiling or a pillar, its face bound to the entity's material.
HouseBox* buildMaterialBox(ObjectBase3d* owner, RenderMaterial* material);
