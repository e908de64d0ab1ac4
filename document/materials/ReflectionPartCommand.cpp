/*
 * Swaps a material's reflection part and model-default mark with the ones held here, so the same
 * step serves do, undo and redo.
 */
#include "document/materials/ReflectionPartCommand.h"

#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/RenderMaterial.h"

ReflectionPartCommand::ReflectionPartCommand(RenderMaterial* material, EnvReflectMaterial* part) : m_kept(part)
{
    m_material.assign(material);
    // The change takes effect on construction.
    exchange();
}

ReflectionPartCommand::~ReflectionPartCommand()
{
    if (m_kept)
        m_kept->destroy();
}

void ReflectionPartCommand::exchange()
{
    RenderMaterial* material = m_material.get();
    // With the material gone nothing is swapped, and the destructor ends the kept part.
    if (!material)
        return;
    const bool wasDefault = material->isModelDefault();
    material->setModelDefault(m_modelDefault);
    m_kept = material->exchangeEnvReflectMaterial(m_kept);
    m_modelDefault = wasDefault;
}
