/*
 * Creates render materials under a given original name and destroys whole lists of them.
 */
#include "document/MaterialSlot.h"

#include "document/RenderMaterial.h"

#include <QString>

RenderMaterial* newSlotMaterial(const char* orginalName)
{
    auto* material = new RenderMaterial;
    RenderMaterial::staticClassDefinition().findField("orginalName")->value<QString>(material) =
        QString::fromUtf8(orginalName);
    return material;
}

void destroyMaterials(std::vector<RenderMaterial*>& materials)
{
    // The caller's list is emptied before the first destroy(), so code run by a destroy() finds no
    // dead pointers in it.
    const std::vector<RenderMaterial*> doomed = std::move(materials);
    materials.clear();
    for (RenderMaterial* material : doomed)
        material->destroy();
}
