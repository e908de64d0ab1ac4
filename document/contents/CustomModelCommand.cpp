/*
 * Trades an object's custom model name, scale and materials for the set kept in the command. The
 * constructor captures that set, and exchange() puts it on the object and keeps what the object
 * had, so the same routine serves undo and redo.
 */
#include "document/contents/CustomModelCommand.h"

#include "document/contents/HomeObject.h"
#include "document/materials/RenderMaterial.h"

#include <algorithm>

namespace {

std::vector<WeakRef<RenderMaterial>> held(const std::vector<RenderMaterial*>& materials)
{
    return std::vector<WeakRef<RenderMaterial>>(materials.begin(), materials.end());
}

} // namespace

CustomModelCommand::CustomModelCommand(HomeObject* object)
    : m_customModel(object->customModel())
    , m_customModelScale(object->getCustomModelScale())
    , m_materials(held(object->getMaterials()))
    , m_object(object)
{
}

CustomModelCommand::~CustomModelCommand()
{
    // Those the object still holds are its own; those that ended with it are gone.
    const HomeObject* object = m_object.get();
    // With the object gone this list is empty, so any captured material still alive is destroyed.
    const std::vector<RenderMaterial*> own = object ? object->getMaterials() : std::vector<RenderMaterial*>();
    for (const WeakRef<RenderMaterial>& material : m_materials) {
        if (material && std::find(own.begin(), own.end(), material.get()) == own.end())
            material->destroy();
    }
}

void CustomModelCommand::exchange()
{
    HomeObject* object = m_object.get();
    if (!object)
        return;
    // The current values are read before the setters below replace them.
    const QString name = object->customModel();
    const Ogre::Vector3 scale = object->getCustomModelScale();
    std::vector<RenderMaterial*> materials = object->getMaterials();
    std::vector<RenderMaterial*> stored;
    // Materials destroyed in the meantime are skipped, so the object may be handed fewer than were
    // captured.
    for (const WeakRef<RenderMaterial>& material : m_materials) {
        if (material)
            stored.push_back(material.get());
    }
    // The scale first: the model's own loading sets it again when it is a custom model.
    object->setVector3Field("customModelScale", m_customModelScale);
    object->setCustomModel(m_customModel, &stored);
    m_customModel = name;
    m_customModelScale = scale;
    m_materials = held(materials);
}
