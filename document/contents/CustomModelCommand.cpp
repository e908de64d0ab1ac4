#include "document/contents/CustomModelCommand.h"

#include "document/contents/HomeObject.h"
#include "document/materials/RenderMaterial.h"

#include <algorithm>

CustomModelCommand::CustomModelCommand(HomeObject* object)
    : m_customModel(object->customModel()), m_materials(object->getMaterials()), m_object(object)
{
}

CustomModelCommand::~CustomModelCommand()
{
    // The object outlives its commands: the document clears them before ending entities.
    const std::vector<RenderMaterial*> held = m_object->getMaterials();
    for (RenderMaterial* material : m_materials) {
        if (std::find(held.begin(), held.end(), material) == held.end())
            material->destroy();
    }
}

void CustomModelCommand::exchange()
{
    const QString name = m_object->customModel();
    std::vector<RenderMaterial*> materials = m_object->getMaterials();
    m_object->setCustomModel(m_customModel, &m_materials);
    m_customModel = name;
    m_materials = std::move(materials);
}
