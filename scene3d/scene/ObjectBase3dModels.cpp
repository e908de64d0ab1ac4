/*
 * Builds an object's model, either from a meta scene file or from a part list held in the design,
 * as a node tree under m_modelNode. Both loaders give the sub-entities private materials through
 * bindModelPart, which ties them to document materials by name. The tree is kept detached while
 * placeModel aligns and fits it, and finishModel then hangs it under the object's node. A custom
 * model's meshes are checked before one of them is loaded.
 */
#include "scene3d/scene/ObjectBase3d.h"

#include "document/contents/CustomModelParts.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/Log.h"
#include "foundation/UniqueNames.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/meshes/MeshFileCheck.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/materials/MaterialClone.h"

#include <OgreDataStream.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <set>

namespace {

constexpr float DegreesToRadians = 0.017453293f;

// Angles are in degrees, and the axes are exchanged: z turns about the engine's Y, and y turns
// backwards about its Z. So (0, 0, 90) becomes 90 degrees about Y, and (0, 90, 0) becomes -90
// degrees about Z. The product turns about X first, then Z, then Y.
Ogre::Quaternion partOrientation(const Ogre::Vector3& rotate)
{
    const Ogre::Quaternion ry(Ogre::Radian(rotate.z * DegreesToRadians), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion rz(Ogre::Radian(-rotate.y * DegreesToRadians), Ogre::Vector3::UNIT_Z);
    const Ogre::Quaternion rx(Ogre::Radian(rotate.x * DegreesToRadians), Ogre::Vector3::UNIT_X);
    return ry * rz * rx;
}

// The engine's mesh reader trusts its input: a mesh the design names must be there and pass
// the check before the reader sees it. A mesh the engine has loaded passed it, and is not read
// again however many objects show it; a refusal holds for the bytes of that name (names are
// the digest of the bytes).
bool meshesUsable(const QStringList& meshes)
{
    static std::set<std::string> refused;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Without the group there are no meshes to find, so just a list that names none can pass.
    if (!groups.resourceGroupExists("DocEmbed"))
        return meshes.empty();
    for (const QString& name : meshes) {
        const std::string mesh = name.toStdString();
        // Runs before the existence test, so that a mesh it puts into the group is found there.
        DocEmbedMirror::bringIn(name);
        if (!groups.resourceExists("DocEmbed", mesh)) {
            writeLog("custom model: mesh %s is not in the design", mesh.c_str());
            return false;
        }
        // The reason was logged when the mesh was first refused, so repeated attempts stay quiet.
        // A mesh that was merely absent is not recorded here and is looked for again next time.
        if (refused.count(mesh))
            return false;
        const Ogre::MeshPtr loaded = Ogre::MeshManager::getSingleton().getByName(mesh, "DocEmbed");
        // The manager can hold a mesh by name that is not loaded yet; such a mesh still goes
        // through the check.
        if (loaded && loaded->isLoaded())
            continue;
        const Ogre::DataStreamPtr stream = groups.openResource(mesh, "DocEmbed", nullptr, false);
        QByteArray bytes(static_cast<int>(stream->size()), Qt::Uninitialized);
        stream->read(bytes.data(), static_cast<size_t>(bytes.size()));
        const std::string fault = meshFileFault(bytes);
        if (!fault.empty()) {
            writeLog("custom model: mesh %s is refused: %s", mesh.c_str(), fault.c_str());
            refused.insert(mesh);
            return false;
        }
    }
    return true;
}

} // namespace

// Null when the object does not offer the interface. Its parts then show their copies without
// being bound to a document material.
IMaterialEntity* ObjectBase3d::materialEntity()
{
    return static_cast<IMaterialEntity*>(queryInterface(IMaterialEntity::InterfaceId));
}

void ObjectBase3d::bindModelPart(Ogre::SubEntity* part, const QString& materialName, const Ogre::MaterialPtr& base,
                                 bool setQueue, MaterialsByName& known)
{
    const std::string local = materialName.toLocal8Bit().toStdString();
    // A copy per part, with a unique name, so that two parts naming the same material can be
    // written separately.
    Ogre::MaterialPtr clone = privateMaterialCopy(*base, local + "_custom_" + nextUniqueName());
    part->setMaterial(clone);
    IMaterialEntity* e = materialEntity();
    if (!e)
        return;
    // The first part with an unknown name creates the document material from the model's look. If
    // a second part has that name, it finds the material in known and has it written into its own
    // copy.
    RenderMaterial* material = known.value(materialName);
    if (material) {
        applyRenderMaterial(material, part, clone, nullptr);
    } else {
        material = new RenderMaterial;
        // The name is set before the material is handed to the entity, so it already carries it
        // there.
        material->classDefinition()->findField("orginalName")->value<QString>(material) = materialName;
        e->applyMaterial(material);
        // Read from the base, which has the same values as the copy made above.
        readRenderMaterial(material, base);
        material->markModelDefault();
        known.insert(materialName, material);
    }
    bindingFor(material).parts.push_back(part);
    if (setQueue)
        part->setRenderQueueGroup(material->isSelfLuminous() || material->isTransparent()
                                      ? 70
                                      : part->getParent()->getRenderQueueGroup());
    // Comes after the part has joined the binding, because the reflection is built by going
    // through the binding's parts.
    if (material->envReflectMaterial())
        onReflectMaterialChanged(material);
}

void ObjectBase3d::placeModel()
{
    // Node transforms are computed lazily, so they are brought up to date before the alignment
    // reads them and again afterwards, when the bounds are taken from the moved tree.
    m_modelNode->_update(true, false);
    alignModelToOrigin();
    m_modelNode->_update(true, false);
    fitToBounds(subtreeWorldBounds(m_modelNode));
}

// m_modelNode must have no parent here, as Ogre does not accept a child that already has one.
// Visibility is set last, because it cascades just to nodes attached at that moment.
void ObjectBase3d::finishModel()
{
    onModelLoaded();
    sceneNode()->addChild(m_modelNode);
    sceneNode()->setVisible(m_visible, true);
}

void ObjectBase3d::loadMetaSceneModel(const QString& path)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    std::vector<Ogre::Entity*> loaded;
    // An empty path gives an empty model node, so the steps below run unchanged with no entities.
    if (path.isEmpty())
        m_modelNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    else
        m_modelNode = RenderEngine::instance()->loadMetaScene(path.toLocal8Bit().toStdString(), loaded, nullptr,
                                                              &m_namedNodes);
    setProbeMask(m_modelNode, probeMask(sceneNode()));
    addEntities(loaded);
    // Detached so that the model is measured without a parent's transform and finishModel can
    // attach it.
    if (Ogre::SceneNode* parent = m_modelNode->getParentSceneNode())
        parent->removeChild(m_modelNode);
    for (Ogre::Entity* e : loaded)
        e->setCastShadows(true);
    placeModel();
    MaterialsByName known = materialsByName(materialEntity());
    for (Ogre::Entity* e : loaded) {
        for (size_t i = 0; i < e->getNumSubEntities(); ++i) {
            Ogre::SubEntity* part = e->getSubEntity(i);
            // Kept in a handle, because bindModelPart replaces the part's material while it still
            // needs this one as the base.
            const Ogre::MaterialPtr model = part->getMaterial();
            bindModelPart(part, QString::fromLocal8Bit(model->getName().c_str()), model, true, known);
        }
    }
    finishModel();
}

// Returns false if the part list or a mesh cannot be used. m_modelNode then remains an empty node
// under the object's node, not null.
bool ObjectBase3d::loadCustomModel(const QString& name)
{
    m_modelNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    // A design may name a part list or mesh it does not hold, or a mesh that fails the check.
    const std::shared_ptr<const CustomModelParts> list = CustomModelParts::read(name);
    if (!list) {
        writeLog("custom model %s: the design holds no readable part list of that name", name.toLocal8Bit().constData());
        return false;
    }
    // The whole list is checked before an entity is made, so a refusal leaves no half-built model
    // behind.
    if (!meshesUsable(list->meshes()))
        return false;
    sceneNode()->removeChild(m_modelNode);
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName(
        "objectdefault", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    std::vector<Ogre::Entity*> loaded;
    MaterialsByName known = materialsByName(materialEntity());
    for (const CustomModelParts::Part& part : list->parts()) {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
            part.mesh.toStdString(), "DocEmbed", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        Ogre::Entity* entity = scene->createEntity(mesh);
        Ogre::SceneNode* node = m_modelNode->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        node->attachObject(entity);
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            // The name joins object and sub-entity index: the second sub-entity of "door" is
            // "door_1". Without the base material the parts keep their mesh's materials and are
            // not bound.
            if (base)
                bindModelPart(entity->getSubEntity(i), part.objectName + "_" + QString::number(i), base, false, known);
        }
        loaded.push_back(entity);
        m_namedNodes.emplace(part.objectName.toLocal8Bit().toStdString(), node);
        setNodePosition(node, part.pos);
        // The same exchange of y and z as in partOrientation: a scale of (1, 2, 3) reaches the
        // node as (1, 3, 2).
        setNodeScale(node, {part.scale.x, part.scale.z, part.scale.y});
        setNodeOrientation(node, partOrientation(part.rotate));
    }
    placeModel();
    addEntities(loaded);
    finishModel();
    return true;
}
