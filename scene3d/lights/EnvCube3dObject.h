#pragma once

#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreTexture.h>
#include <QString>

#include <cstdint>

class HomeEnvCube;
class LineObject;

namespace Ogre {
class Entity;
}

// The 3D object of a reflection cube: a small sphere at the capture point that mirrors the
// cube's map, the probe box while selected, and captures of the scene around the capture
// point after building and after every finished move or resize, as EnvCubeCaptures lets them. Every cube object enters a
// process-wide registry in which reflective materials find the cube map and box of the cube
// they name by its guid.
class EnvCube3dObject : public ObjectBase3d
{
public:
    static constexpr unsigned ProbeMask = 0x2000;

    explicit EnvCube3dObject(HomeEnvCube* cube);
    ~EnvCube3dObject() override;

    HomeEnvCube* cube() const;
    // Null until the cube has been captured.
    Ogre::TexturePtr cubeTexture() const { return m_cubeTexture; }
    void setCubeTexture(const Ogre::TexturePtr& texture) { m_cubeTexture = texture; }

    void build() override;
    void setSelected(bool selected) override;
    void applyEntity(HomeEntityBase*) override;

    Ogre::Entity* sphereEntity() const { return m_sphereEntity; }
    const Ogre::MeshPtr& sphereMesh() const { return m_sphereMesh; }
    const Ogre::MaterialPtr& sphereMaterial() const { return m_sphereMaterial; }
    // Null until first selected.
    LineObject* probeBox() const { return m_probeBox; }
    LineObject* faceMarks() const { return m_faceMarks; }

    // Asks for a capture on a later application tick (EnvCubeCaptures); one for an object
    // that has ended by then does not run.
    void postCapture();
    // Renders the scene around the capture point into the cube texture, made on first use.
    void capture();
    // The same a face at a time (CubeMapCapture::captureFace): true when the capture is whole.
    // A capture asked for again (postCapture) starts over from the first face.
    bool captureNextFace();
    // Kept by EnvCubeCaptures: a capture is queued; the cube waits for a map to capture into.
    bool isCaptureQueued() const { return m_captureQueued; }
    void setCaptureQueued(bool queued) { m_captureQueued = queued; }
    bool isWaitingForMap() const { return m_waitingForMap; }
    void setWaitingForMap(bool waiting) { m_waitingForMap = waiting; }

    // The registered cubes whose entity is alive, in creation order.
    static std::vector<EnvCube3dObject*> liveEnvCubes();
    // The first of them with the guid; null when none. Found by the guid, not by a search of
    // the cubes: every reflecting material part asks as it is bound and as cubes capture.
    static EnvCube3dObject* liveCube(const QString& guid);
    // The cube map of the first live cube with the guid; null when none or not captured.
    static Ogre::TexturePtr cubeTextureOf(const QString& guid);
    // Writes the box-projection constants of the first live cube with the guid into pass 0;
    // without one, an unbounded box centred on the origin.
    static void applyBoxToMaterial(const QString& guid, const Ogre::MaterialPtr& material);

private:
    // Keeps the registry's lists by guid in step with the cube's guid.
    void enterGuid();
    void leaveGuid();
    void onCubeFieldChanged(Field* field, EntityBase* entity);
    void buildSphere();
    void createLines();
    void placeLines();

    Ogre::MeshPtr m_sphereMesh;
    Ogre::Entity* m_sphereEntity = nullptr;
    Ogre::MaterialPtr m_sphereMaterial;
    Ogre::TexturePtr m_cubeTexture;
    LineObject* m_probeBox = nullptr;
    LineObject* m_faceMarks = nullptr;
    SignalSaferGroup m_cubeConnections;
    bool m_captureQueued = false;
    int m_nextFace = 0;
    bool m_waitingForMap = false;
    // Its place in creation order, and the guid the registry lists it under.
    std::uint64_t m_made = 0;
    QString m_guid;
};
