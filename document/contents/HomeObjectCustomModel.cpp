// The custom model of an object: the embedded part list named by "customModel", the mesh
// files it names and the images of its materials are held while the object uses them, so the
// design saves them.

#include "document/contents/HomeObject.h"

#include "document/contents/CustomModelParts.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "foundation/Log.h"

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<EmbedFileRef> holdFile(const QString& name)
{
    EmbedFile* file = EmbedFileManager::instance().findFile(name);
    return file ? file->createRef() : nullptr;
}

} // namespace

void HomeObject::releaseCustomModel()
{
    m_meshRefs.clear();
    m_customModelParts.reset();
    m_customModelRef.reset();
}

void HomeObject::refreshCustomModel()
{
    if (m_customModel.isEmpty()) {
        releaseCustomModel();
        return;
    }
    const QByteArray name = m_customModel.toUtf8();
    m_customModelRef = holdFile(m_customModel);
    m_meshRefs.clear();
    m_customModelParts.reset();
    if (!m_customModelRef) {
        writeLog("object: custom model %s is not in the design; the object shows its symbol", name.constData());
        return;
    }
    // Read once for every object that shows the model, and by their 3D objects.
    m_customModelParts = CustomModelParts::read(m_customModel);
    if (!m_customModelParts) {
        writeLog("object: custom model %s is no readable part list; the object shows its symbol", name.constData());
        return;
    }
    for (const QString& meshName : m_customModelParts->meshes()) {
        if (std::shared_ptr<EmbedFileRef> mesh = holdFile(meshName))
            m_meshRefs.push_back(std::move(mesh));
        else
            writeLog("object: custom model %s names the mesh %s, which is not in the design", name.constData(),
                     meshName.toUtf8().constData());
    }
}

void HomeObject::setCustomModel(const QString& name, const std::vector<RenderMaterial*>* materials)
{
    m_customModel = name;
    const std::vector<RenderMaterial*> released = std::exchange(m_materials, materials ? *materials : std::vector<RenderMaterial*>());
    // Only the object's own materials keep their images in the design.
    for (RenderMaterial* material : released) {
        if (std::find(m_materials.begin(), m_materials.end(), material) == m_materials.end())
            material->holdEmbeddedFiles(false);
    }
    for (RenderMaterial* material : m_materials)
        material->holdEmbeddedFiles(true);
    refreshCustomModel();
    emitFieldChanged("customModel");
}
