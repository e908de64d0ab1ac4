/*
 * Reads materials from XML files, either one element's fields into an existing material or a whole
 * list into new ones.
 */
#include "document/materials/MaterialListFile.h"

#include "document/materials/RenderMaterial.h"
#include "foundation/FieldText.h"
#include "foundation/Files.h"
#include "foundation/XmlFile.h"

const char* const kWallMaterialFile = "/data/wall_material.xml";
const char* const kGroundMaterialFile = "/data/ground_material.xml";
const char* const kPillarMaterialFile = "/data/pillar_material.xml";
const char* const kWindowBorderMaterialFile = "/data/window_border_material.xml";
const char* const kCeilingMaterialFile = "/data/ceiling_material.xml";

void loadMaterialFile(RenderMaterial& material, const char* relativePath)
{
    loadEntityFieldsFromFile(&material, appFilePathLocal8(relativePath));
}

// A file that fails to parse gives an empty list, just as a missing one does, so the caller cannot
// tell the two from a file without overrides.
std::vector<RenderMaterial*> readMaterialOverrides(const QString& path)
{
    std::vector<RenderMaterial*> materials;
    if (!fileExists(path))
        return materials;
    XmlDocument document;
    if (parseXmlFile(path.toLocal8Bit().toStdString(), document))
        readRenderMaterialList(materials, document.root());
    return materials;
}
