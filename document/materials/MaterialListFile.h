#pragma once

#include <QString>
#include <vector>

class RenderMaterial;

// Files beside the program from which new entities take their first materials. Each holds
// one element whose attributes are material fields; they name only "inner:" textures.
extern const char* const kWallMaterialFile;
extern const char* const kGroundMaterialFile;
extern const char* const kPillarMaterialFile;
extern const char* const kWindowBorderMaterialFile;
extern const char* const kCeilingMaterialFile;

// Sets every field the file has an attribute for, without notification. A missing or
// unreadable file leaves the material as it was.
void loadMaterialFile(RenderMaterial& material, const char* relativePath);

// The material overrides listed in a "materials.xml" beside a symbol's model (root
// "materials", one "RenderMaterial" element per overridden model material). A missing file
// means no overrides. The caller owns the materials.
std::vector<RenderMaterial*> readMaterialOverrides(const QString& path);
