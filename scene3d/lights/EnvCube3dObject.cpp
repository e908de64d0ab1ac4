/*
 * Shows a reflection cube as a small sphere and captures its surroundings into a cube texture that
 * materials look up by guid. build() makes the sphere and requests a capture; the capture then
 * advances one face per captureNextFace call, and a finished edit starts it over. A registry
 * shared by all cubes answers the guid lookups, and one sphere mesh, counted by its users, serves
 * every cube. Selecting a cube adds lines that show its projection box.
 */
#include "scene3d/lights/EnvCube3dObject.h"

#include "document/environment/HomeEnvCube.h"
#include "foundation/UniqueNames.h"
#include "foundation/WeakRef.h"
#include "render/captures/HomeEnvCubeEngine.h"
#include "render/engine/CubeMapCapture.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/MeshGeometry.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/lights/EnvCubeCaptures.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/materials/PassConstants.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <QHash>

#include <algorithm>
#include <cstdint>

namespace {

constexpr float SphereRadius = 0.1f;
constexpr int SphereRings = 32;
constexpr int SphereSegments = 32;
// Ogre draws render queue groups in rising order, so the lines come after the sphere.
constexpr Ogre::uint8 SphereQueue = 70;
constexpr Ogre::uint8 LineQueue = 80;

// The two collections differ in ownership rules: cubes holds weak references that may go stale,
// byGuid holds bare pointers, so a cube must take itself out of it before it dies.
struct Registry {
    // In creation order; cubes that ended leave it as it is next listed.
    std::vector<WeakRef<EnvCube3dObject>> cubes;
    // By guid, each list in creation order: every reflecting material part looks its cube up
    // as it is bound and again as cubes capture.
    QHash<QString, std::vector<EnvCube3dObject*>> byGuid;
    // Gives each cube a rising number, by which the guid lists keep creation order even when a
    // cube changes its guid later.
    std::uint64_t made = 0;
};

Registry& registry()
{
    static Registry cubes;
    return cubes;
}


// One sphere mesh serves every cube: its 1,089 vertices with their copies for the picking probe
// cost about 150 KB, which a design of thousands of cubes would pay for each.
struct SharedSphere {
    Ogre::MeshPtr mesh;
    size_t users = 0;
};

SharedSphere& sharedSphere()
{
    static SharedSphere sphere;
    return sphere;
}

// Each call counts one user and must be matched by one releaseSphereMesh. The first user builds
// the mesh.
Ogre::MeshPtr acquireSphereMesh()
{
    SharedSphere& shared = sharedSphere();
    if (!shared.mesh) {
        std::vector<Ogre::Vector3> positions;
        std::vector<Ogre::Vector3> tangents;
        std::vector<uint16_t> indices;
        MeshGeometry::createUvSphere(positions, indices, SphereRadius, SphereRings, SphereSegments, &tangents);
        std::vector<MeshVertex> vertices(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            // The sphere is centred on the origin, so a vertex's direction from there is its
            // normal.
            const Ogre::Vector3 normal = positions[i].normalisedCopy();
            std::copy(positions[i].ptr(), positions[i].ptr() + 3, vertices[i].position);
            std::copy(normal.ptr(), normal.ptr() + 3, vertices[i].normal);
            vertices[i].uv[0] = vertices[i].uv[1] = 0.0f;
            std::copy(tangents[i].ptr(), tangents[i].ptr() + 3, vertices[i].tangent);
        }
        // The mesh can be built again after its last user has gone, and the unique name keeps the
        // new one from clashing with an earlier one.
        shared.mesh = SceneContainerNode::buildMesh("EnvSphere" + nextUniqueName(), vertices, indices, Ogre::RGN_DEFAULT);
    }
    ++shared.users;
    return shared.mesh;
}

// The last user removes the mesh from the manager and resets the pointer, which makes the next
// acquire build a fresh one.
void releaseSphereMesh()
{
    SharedSphere& shared = sharedSphere();
    if (--shared.users > 0)
        return;
    Ogre::MeshManager::getSingleton().remove(shared.mesh);
    shared.mesh.reset();
}

// Passes the box centre, the capture point and the half extents: a scale of (4, 6, 3) gives (2, 3,
// 1.5). The capture point differs from the centre by viewOffset.
void writeCubeBox(HomeEnvCube* cube, const Ogre::MaterialPtr& material)
{
    writeProjectionBox(firstPass(material), cube->position3d(), cube->position3d() + cube->viewOffset(),
                       cube->scale3d() * 0.5f);
}

} // namespace

// m_made is set before the body runs, as enterGuid sorts by it. Every cube registers the same two
// static functions, which serve all cubes and not just this one.
EnvCube3dObject::EnvCube3dObject(HomeEnvCube* cube) : ObjectBase3d(cube, nullptr), m_made(registry().made++)
{
    setProbeMask(sceneNode(), ProbeMask);
    registry().cubes.emplace_back(this);
    enterGuid();
    m_cubeConnections.connect(cube->fieldChanged, this, &EnvCube3dObject::onCubeFieldChanged, cube);
    registerReflectionCubes({&EnvCube3dObject::cubeTextureOf, &EnvCube3dObject::applyBoxToMaterial});
}

EnvCube3dObject::~EnvCube3dObject()
{
    // Comes first, so that no guid lookup can return this cube while it is being taken apart.
    leaveGuid();
    m_cubeConnections.clear();
    delete m_probeBox;
    delete m_faceMarks;
    // The sphere entity goes first, so nothing uses its mesh and material when they go.
    clearContent();
    m_sphereEntity = nullptr;
    // The texture exists only once a capture has begun, so mapReleased pairs exactly with the
    // mapTaken of captureNextFace.
    if (m_cubeTexture) {
        Ogre::TextureManager::getSingleton().remove(m_cubeTexture);
        EnvCubeCaptures::mapReleased();
    }
    m_sphereMaterial.reset();
    // A cube that was never built holds no share of the mesh and must not give one back.
    if (m_sphereMesh)
        releaseSphereMesh();
}

HomeEnvCube* EnvCube3dObject::cube() const
{
    return static_cast<HomeEnvCube*>(entity());
}

// Remembers the guid it was filed under, because leaveGuid has to find the old list after the
// cube's own guid has changed. The place in the list follows m_made: a cube numbered 4 goes
// between 2 and 7.
void EnvCube3dObject::enterGuid()
{
    m_guid = cube()->guid();
    std::vector<EnvCube3dObject*>& named = registry().byGuid[m_guid];
    const auto later = std::upper_bound(named.begin(), named.end(), m_made,
                                        [](std::uint64_t made, const EnvCube3dObject* other) { return made < other->m_made; });
    named.insert(later, this);
}

void EnvCube3dObject::leaveGuid()
{
    const auto it = registry().byGuid.find(m_guid);
    if (it == registry().byGuid.end())
        return;
    it->erase(std::remove(it->begin(), it->end(), this), it->end());
    // Drops an empty list, so guids no longer in use do not pile up in the map.
    if (it->empty())
        registry().byGuid.erase(it);
}

// Runs for every field and compares guids instead of looking at the field; anything but a new guid
// ends here.
void EnvCube3dObject::onCubeFieldChanged(Field*, EntityBase*)
{
    if (cube()->guid() == m_guid)
        return;
    leaveGuid();
    enterGuid();
}

void EnvCube3dObject::buildSphere()
{
    m_sphereMesh = acquireSphereMesh();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_sphereEntity = scene->createEntity(m_sphereMesh);
    sceneNode()->attachObject(m_sphereEntity);
    // A private copy: the engine's registry would search every material of the group to take
    // each cube's out again.
    m_sphereMaterial = cloneEngineMaterial("common/env_cube_display", "EnvSphereMat" + nextUniqueName());
    m_sphereEntity->setMaterial(m_sphereMaterial);
    m_sphereEntity->setRenderQueueGroup(SphereQueue);
    m_sphereEntity->setCastShadows(false);
    addEntity(m_sphereEntity);
}

void EnvCube3dObject::build()
{
    buildSphere();
    // Follows the creation of the sphere, so that a hidden cube's sphere is hidden too.
    sceneNode()->setVisible(isVisible(), true);
    postCapture();
    // Connected only here, so edits finished before the cube is built request no capture.
    m_cubeConnections.connect(cube()->editFinished, this, &EnvCube3dObject::postCapture, cube());
}

// Going back to face 0 discards the progress of a capture under way, so that no map mixes faces
// from before and after an edit.
void EnvCube3dObject::postCapture()
{
    m_nextFace = 0;
    EnvCubeCaptures::request(this);
}

// Captures the whole map at once, starting from face 0, and returns only when the last face is
// done.
void EnvCube3dObject::capture()
{
    m_nextFace = 0;
    while (!captureNextFace()) {
    }
}

// Captures a single face and returns true once the map is whole. m_nextFace carries the progress
// from one call to the next.
bool EnvCube3dObject::captureNextFace()
{
    CubeMapCapture* capturer = CubeMapCapture::instance();
    if (!m_cubeTexture) {
        // Created at the first face and kept for later captures, so materials are told of it just
        // once, before its faces are filled.
        m_cubeTexture = capturer->createCubeTexture();
        EnvCubeCaptures::mapTaken();
        notifyCubeMapUpdated(*cube(), m_cubeTexture);
    }
    // The sphere is centred on the capture point and would block the view, so it is hidden for the
    // shot. Its former state is remembered, because it may have been hidden already.
    const bool sphereShown = m_sphereEntity && m_sphereEntity->getVisible();
    if (m_sphereEntity)
        m_sphereEntity->setVisible(false);
    const bool boxShown = m_probeBox && m_probeBox->isVisible();
    if (boxShown)
        m_probeBox->setVisible(false);
    const bool whole = capturer->captureFace(m_cubeTexture, cube()->position3d() + cube()->viewOffset(), m_nextFace);
    if (m_sphereEntity)
        m_sphereEntity->setVisible(sphereShown);
    if (boxShown)
        m_probeBox->setVisible(true);
    if (!whole) {
        ++m_nextFace;
        return false;
    }
    m_nextFace = 0;
    // The sphere gets the texture only when all faces are done. Without a material, as before
    // build(), this step is skipped.
    if (Ogre::Pass* pass = firstPass(m_sphereMaterial)) {
        if (Ogre::TextureUnitState* unit = pass->getTextureUnitState("env_map"))
            unit->setTexture(m_cubeTexture);
    }
    return true;
}

// The sphere sits at the capture point, while the lines stay centred on the box. Hidden lines are
// not moved here, since setSelected places them whenever it shows them.
void EnvCube3dObject::applyEntity(HomeEntityBase*)
{
    setPosition(cube()->position3d() + cube()->viewOffset());
    if (m_sphereMaterial)
        writeCubeBox(cube(), m_sphereMaterial);
    if (m_probeBox && m_probeBox->isVisible())
        placeLines();
}

// Makes both line objects together, so testing m_probeBox elsewhere answers for m_faceMarks as
// well.
void EnvCube3dObject::createLines()
{
    m_probeBox = LineObject::createUnitWireBox();
    m_probeBox->entity()->setRenderQueueGroup(LineQueue);
    std::vector<Ogre::Vector3> points;
    const Ogre::Vector2 size(0.3f, 0.3f);
    // Marks lie at -0.5 and 0.5 on each axis, the faces of a unit box; placeLines then scales them
    // to the cube's real size.
    for (float side : {-0.5f, 0.5f}) {
        LineObject::appendGridLines(size, 5, 5, 0, points, Ogre::Vector3(0, 0, side));
        LineObject::appendGridLines(size, 5, 5, 1, points, Ogre::Vector3(0, side, 0));
        LineObject::appendGridLines(size, 5, 5, 2, points, Ogre::Vector3(side, 0, 0));
    }
    m_faceMarks = new LineObject(points);
}

void EnvCube3dObject::placeLines()
{
    for (LineObject* lines : {m_probeBox, m_faceMarks}) {
        setNodePosition(lines->sceneNode(), cube()->position3d());
        setNodeScale(lines->sceneNode(), cube()->scale3d());
    }
}

void EnvCube3dObject::setSelected(bool selected)
{
    ObjectBase3d::setSelected(selected);
    if (selected) {
        // The lines are made on the first selection and reused, so cubes that are never selected
        // do not pay for them.
        if (!m_probeBox)
            createLines();
        m_probeBox->setVisible(true);
        m_faceMarks->setVisible(true);
        placeLines();
    } else if (m_probeBox) {
        m_probeBox->setVisible(false);
        m_faceMarks->setVisible(false);
    }
}

// Clears out ended cubes as it goes. A cube whose entity is not alive is left out of the result
// but stays registered, as isAlive is asked anew on each call.
std::vector<EnvCube3dObject*> EnvCube3dObject::liveEnvCubes()
{
    auto& cubes = registry().cubes;
    cubes.erase(std::remove_if(cubes.begin(), cubes.end(), [](const WeakRef<EnvCube3dObject>& r) { return !r; }),
                cubes.end());
    std::vector<EnvCube3dObject*> live;
    for (const auto& r : cubes) {
        if (r->entity()->isAlive())
            live.push_back(r.get());
    }
    return live;
}

// If several living cubes share a guid, the one created first wins. constFind leaves the map
// unchanged for an unknown guid, where operator[] would add an empty list.
EnvCube3dObject* EnvCube3dObject::liveCube(const QString& guid)
{
    const auto it = registry().byGuid.constFind(guid);
    if (it == registry().byGuid.constEnd())
        return nullptr;
    for (EnvCube3dObject* cube : *it) {
        if (cube->entity()->isAlive())
            return cube;
    }
    return nullptr;
}

// Gives a null texture when no living cube has the guid.
Ogre::TexturePtr EnvCube3dObject::cubeTextureOf(const QString& guid)
{
    EnvCube3dObject* cube = liveCube(guid);
    return cube ? cube->cubeTexture() : Ogre::TexturePtr();
}

void EnvCube3dObject::applyBoxToMaterial(const QString& guid, const Ogre::MaterialPtr& material)
{
    if (EnvCube3dObject* found = liveCube(guid)) {
        writeCubeBox(found->cube(), material);
        return;
    }
    // Without a living cube there is no box to project onto, so the material gets an unbounded one
    // in place of values left from an earlier cube.
    writeUnboundedProjectionBox(firstPass(material));
}
