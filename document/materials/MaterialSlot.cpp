#include "document/materials/MaterialSlot.h"

#include "document/materials/RenderMaterial.h"

#include <QString>

RenderMaterial* newSlotMaterial(const char* orginalName)
{
    // Looked up once: every wall, door and window makes several slots.
    static const ClassDefinitionBase::Field* const field = RenderMaterial::staticClassDefinition().findField("orginalName");
    auto* material = new RenderMaterial;
    field->value<QString>(material) = QString::fromUtf8(orginalName);
    return material;
}

void destroyMaterials(std::vector<RenderMaterial*>& materials)
{
    const std::vector<RenderMaterial*> doomed = std::move(materials);
    materials.clear();
    for (RenderMaterial* material : doomed)
        material->destroy();
}
