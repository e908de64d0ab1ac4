/*
 * Creates the named materials that fill an entity's slots, and ends whole lists of them.
 */
#include "document/materials/MaterialSlot.h"

#include "document/materials/RenderMaterial.h"

#include <QString>

RenderMaterial* newSlotMaterial(const QString& orginalName)
{
    // Looked up once: every wall, door and window makes several slots.
    static const ClassDefinitionBase::Field* const field = RenderMaterial::staticClassDefinition().findField("orginalName");
    auto* material = new RenderMaterial;
    field->value<QString>(material) = orginalName;
    return material;
}

RenderMaterial* newSlotMaterial(const char* orginalName)
{
    return newSlotMaterial(QString::fromUtf8(orginalName));
}

void destroyMaterials(std::vector<RenderMaterial*>& materials)
{
    // The list is emptied before the first destroy call, so code reached from there finds no
    // pointer to a material already ended.
    const std::vector<RenderMaterial*> doomed = std::move(materials);
    materials.clear();
    for (RenderMaterial* material : doomed)
        material->destroy();
}
