#pragma once

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMaterial.h>
#include <OgreRenderable.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ogre {
class IndexData;
class SubEntity;
class VertexData;
} // namespace Ogre

// Small casters (a wall's face is a quad of four corners) drawn into a depth map as one draw of
// their triangles placed in the world, rather than each by a draw of its own: a design of
// 37,000 walls has 190,000 faces, and what a software rasterizer spends on a draw (its state
// checked, its vertex pipeline set up) far passes what four corners cost it. Only positions
// are kept: the depth passes read nothing else and draw both sides of every triangle, so a
// placement that mirrors needs no turn of its windings.
class CasterBatch : public Ogre::Renderable {
public:
    CasterBatch();
    ~CasterBatch() override;
    CasterBatch(const CasterBatch&) = delete;
    CasterBatch& operator=(const CasterBatch&) = delete;

    void clear();
    // Adds the sub-entity's triangles placed by `world`. False, and nothing added, when it is
    // not a small triangle list whose positions (three floats) and indices can be read here
    // without the GPU: it is then drawn by itself.
    bool add(Ogre::SubEntity* sub, const Ogre::Affine3& world);
    bool empty() const { return m_indices.empty(); }
    // Writes what was added into the buffers the draw reads.
    void upload();

    const Ogre::MaterialPtr& getMaterial() const override;
    void getRenderOperation(Ogre::RenderOperation& op) override;
    void getWorldTransforms(Ogre::Matrix4* xform) const override;
    Ogre::Real getSquaredViewDepth(const Ogre::Camera*) const override { return 0; }
    const Ogre::LightList& getLights() const override;

private:
    std::vector<float> m_positions;
    std::vector<std::uint32_t> m_indices;
    std::unique_ptr<Ogre::VertexData> m_vertexData;
    std::unique_ptr<Ogre::IndexData> m_indexData;
};
