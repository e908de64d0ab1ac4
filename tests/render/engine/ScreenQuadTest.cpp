/*
 * Creates the quads used for full-screen passes and reads their vertex and index buffers back to
 * compare the exact geometry. Plain screen quads share one mesh and differ in material, while the
 * SMAA quad's mesh can be built anew while older entities still use the previous one.
 */
#include "render/HeadlessEngineFixture.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

namespace {

class ScreenQuadTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        // The quads' material names start with this one, so it has to exist before an entity is
        // created.
        Ogre::MaterialManager::getSingleton().create("post", Ogre::RGN_DEFAULT);
    }
};

// Reads the whole of buffer 0 as floats, which fits only a layout made of float elements. The
// values are copied out before the lock is released.
std::vector<float> vertexFloats(const Ogre::MeshPtr& mesh)
{
    const Ogre::VertexData* data = mesh->sharedVertexData;
    const auto buffer = data->vertexBufferBinding->getBuffer(0);
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* p = static_cast<const float*>(lock.pData);
    return std::vector<float>(p, p + buffer->getSizeInBytes() / sizeof(float));
}

// Expects 16-bit indices, read from the start of the buffer.
std::vector<uint16_t> indices(const Ogre::MeshPtr& mesh)
{
    const Ogre::IndexData* data = mesh->getSubMesh(0)->indexData;
    Ogre::HardwareBufferLockGuard lock(data->indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* p = static_cast<const uint16_t*>(lock.pData);
    return std::vector<uint16_t>(p, p + data->indexCount);
}

} // namespace

TEST_F(ScreenQuadTest, ScreenQuadEntitiesShareOneMeshWithTheirOwnMaterials)
{
    Ogre::Entity* a = engine->createScreenQuadEntity("post");
    Ogre::Entity* b = engine->createScreenQuadEntity("post");
    EXPECT_EQ(a->getMesh(), b->getMesh());
    EXPECT_EQ(a->getMesh()->getName(), "vemoPostEffectScreenMesh");
    EXPECT_NE(a->getSubEntity(0)->getMaterialName(), b->getSubEntity(0)->getMaterialName());
    // rfind with position 0 can match only at the start, so this tests for the prefix "post".
    EXPECT_EQ(a->getSubEntity(0)->getMaterialName().rfind("post", 0), 0u);
    EXPECT_FALSE(a->isAttached());
    EXPECT_EQ(vertexFloats(a->getMesh()), (std::vector<float>{-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f}));
    EXPECT_EQ(indices(a->getMesh()), (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(ScreenQuadTest, RebuiltSmaaQuadLeavesOldEntitiesTheirMesh)
{
    engine->createSmaaQuadMesh();
    Ogre::Entity* old = engine->createSmaaQuadEntity("post");
    const Ogre::MeshPtr oldMesh = old->getMesh();
    // Five floats a vertex: the position, then the texture coordinate, which is (0, 0) at the top
    // left corner (-1, 1).
    EXPECT_EQ(vertexFloats(oldMesh),
              (std::vector<float>{-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}));
    EXPECT_EQ(indices(oldMesh), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));

    engine->createSmaaQuadMesh();
    Ogre::Entity* fresh = engine->createSmaaQuadEntity("post");
    // The rebuild must make a new mesh, not change the one the old entity draws.
    EXPECT_NE(fresh->getMesh(), old->getMesh());
    EXPECT_EQ(fresh->getMesh()->getName(), "vemoPostMsaaEffectScreenMesh");
    // The old entity still holds a whole, loaded mesh.
    EXPECT_TRUE(old->getMesh()->isLoaded());
    EXPECT_EQ(indices(old->getMesh()).size(), 6u);
}
