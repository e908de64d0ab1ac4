/*
 * Builds the screen-covering quads of the post effects and wraps them in entities. Both quads come
 * from buildQuadMesh and are shared by the entities made from them, while quadEntity clones the
 * material so that a parameter set for one entity does not reach another. The plain quad is made
 * on first use, but createSmaaQuadMesh has to run before createSmaaQuadEntity.
 */
#include "render/engine/RenderEngine.h"

#include "foundation/UniqueNames.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

namespace {

// A mesh of four clip-space vertices and six 16-bit indices in static buffers, drawn without
// any matrix.
Ogre::MeshPtr buildQuadMesh(const char* name, const float* vertices, size_t floatsPerVertex,
                            const uint16_t (&indices)[6], bool withTexCoords)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    mesh->sharedVertexData = new Ogre::VertexData;
    Ogre::VertexData* data = mesh->sharedVertexData;
    data->vertexCount = 4;
    // The element sizes add up to the stride: 12 bytes for the position, 20 with texture
    // coordinates. floatsPerVertex must agree with it (3 or 5), because the write below copies 4 *
    // floatsPerVertex floats, 48 or 80 bytes in all.
    size_t offset = data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    if (withTexCoords)
        offset += data->vertexDeclaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0)
                      .getSize();
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(offset, 4, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    vertexBuffer->writeData(0, 4 * floatsPerVertex * sizeof(float), vertices, true);
    data->vertexBufferBinding->setBinding(0, vertexBuffer);

    sub->useSharedVertices = true;
    sub->indexData->indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->indexData->indexBuffer->writeData(0, sizeof(indices), indices, true);
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = 6;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    // The engine does not work out the bounds of a mesh filled by hand; this box encloses the
    // corners, which lie at depth 0.5.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, 0, 1, 1, 1));
    mesh->load();
    return mesh;
}

// An entity of the mesh, attached to no node, with its own copy of the material.
Ogre::Entity* quadEntity(const Ogre::MeshPtr& mesh, const std::string& materialName)
{
    Ogre::Entity* entity = ViewGlobals::sceneManager()->createEntity(mesh);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName, Ogre::RGN_DEFAULT);
    if (!material)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no material " + materialName, "quadEntity");
    // Two materials of one group cannot share a name, hence the unique ending on each clone.
    Ogre::MaterialPtr copy = material->clone(materialName + nextUniqueName());
    copy->load();
    entity->setMaterial(copy);
    return entity;
}

} // namespace

Ogre::Entity* RenderEngine::createScreenQuadEntity(const std::string& materialName)
{
    if (!screenQuadMesh) {
        static const float vertices[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
        static const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        screenQuadMesh = buildQuadMesh("vemoPostEffectScreenMesh", vertices, 3, indices, false);
    }
    return quadEntity(screenQuadMesh, materialName);
}

void RenderEngine::createSmaaQuadMesh()
{
    // The name is fixed and the manager refuses a second mesh under it, so the former one is
    // removed before building anew.
    if (smaaQuadMesh) {
        Ogre::MeshManager::getSingleton().remove(smaaQuadMesh);
        smaaQuadMesh.reset();
    }
    // Each corner is a position followed by its texture coordinate. The top left (-1, 1) carries
    // (0, 0) and the bottom right (1, -1) carries (1, 1), so v runs downwards.
    static const float vertices[] = {-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1};
    static const uint16_t indices[6] = {0, 1, 2, 1, 2, 3};
    smaaQuadMesh = buildQuadMesh("vemoPostMsaaEffectScreenMesh", vertices, 5, indices, true);
}

Ogre::Entity* RenderEngine::createSmaaQuadEntity(const std::string& materialName)
{
    return quadEntity(smaaQuadMesh, materialName);
}
