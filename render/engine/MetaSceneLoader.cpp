/*
 * Turns a MetaScene XML description into a scene node with one child node and entity for each
 * element that loads. loadMetaScene takes the parsed elements from description(), which keeps them
 * per path and compares the file's size and time at each call. It then loads an element's mesh,
 * sets its materials, tints copies of them, and attaches and places the entity, in that order. An
 * element lacking an attribute, mesh or material is logged and skipped while the rest go on.
 * Tinting leaves the earlier material name on the sub-entity, where modelMaterialName reads it
 * back.
 */
#include "render/engine/MetaSceneLoader.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/UniqueNames.h"
#include "foundation/XmlFile.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>
#include <vector>

namespace {

const char* const ModelMaterialKey = "modelMaterial";

struct MetaElement
{
    std::string mesh;
    Ogre::Vector3 position;
    Ogre::Vector3 scale;
    Ogre::Vector3 rotation;
    std::string objectName;
    // One name, or several separated by commas; unset leaves the mesh its own materials.
    std::optional<std::string> material;
    // Red, green and blue as 0 to 255; unset means no tint.
    std::optional<std::string> colour;
};

const char* attributeText(const rapidxml::xml_node<>* node, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// The element's attributes; false (logged) when one of the five it needs is missing.
bool readElement(const rapidxml::xml_node<>* node, const std::string& path, MetaElement& element)
{
    // The order fixes the indices by which the values are read below.
    const char* required[] = {"refMesh", "position", "scale", "rotation", "objectName"};
    const char* values[5];
    for (int i = 0; i < 5; ++i) {
        values[i] = attributeText(node, required[i]);
        if (!values[i]) {
            writeLog("model %s: element %s lacks \"%s\", skipped", path.c_str(), node->name(), required[i]);
            return false;
        }
    }
    // The values point into the XML document, which ends with readDescription, so the element
    // keeps copies.
    element.mesh = std::string(values[0]) + ".mesh";
    element.position = Ogre::StringConverter::parseVector3(values[1], Ogre::Vector3::ZERO);
    const Ogre::Vector3 scale = Ogre::StringConverter::parseVector3(values[2], Ogre::Vector3::ZERO);
    // The file's second and third scale factors change places: "1 2 3" becomes (1, 3, 2).
    element.scale = Ogre::Vector3(scale.x, scale.z, scale.y);
    element.rotation = Ogre::StringConverter::parseVector3(values[3], Ogre::Vector3::ZERO);
    element.objectName = values[4];
    if (const char* material = attributeText(node, "material"))
        element.material = material;
    if (const char* colour = attributeText(node, "color"))
        element.colour = colour;
    return true;
}

// A model's description as read from its file; no elements when the file cannot be read or
// is no MetaScene (logged).
struct MetaDescription
{
    QDateTime modified;
    // -1 means not read yet; no existing file has that size, so the first look at one reads it.
    qint64 size = -1;
    std::vector<MetaElement> elements;
};

std::vector<MetaElement> readDescription(const std::string& path)
{
    std::vector<MetaElement> elements;
    XmlDocument document;
    if (!parseXmlFile(appFilePathLocal8(path.c_str()), document)) {
        writeLog("model %s: the file cannot be read", path.c_str());
        return elements;
    }
    const rapidxml::xml_node<>* root = document.doc.first_node("MetaScene");
    if (!root) {
        writeLog("model %s: no MetaScene element", path.c_str());
        return elements;
    }
    for (const rapidxml::xml_node<>* node = root->first_node(); node; node = node->next_sibling()) {
        MetaElement element;
        // The type is tested first, so that text between elements is passed over without a log
        // line.
        if (node->type() == rapidxml::node_element && readElement(node, path, element))
            elements.push_back(std::move(element));
    }
    return elements;
}

// Every door, lamp and furniture object of one model shows the same description: it is read
// once for them all, and again only when its file changes.
const std::vector<MetaElement>& description(const std::string& path)
{
    static std::unordered_map<std::string, MetaDescription> read;
    const QFileInfo file(QString::fromLocal8Bit(appFilePathLocal8(path.c_str()).c_str()));
    const qint64 size = file.exists() ? file.size() : -1;
    const QDateTime modified = size < 0 ? QDateTime() : file.lastModified();
    // Entries stay where they are when the map grows, so the returned reference outlives calls for
    // other paths; a later call for the same path may replace what it refers to.
    MetaDescription& known = read[path];
    // A missing file is tried, and logged, at every call. One that exists but does not parse is
    // remembered as empty until its size or time changes.
    if (size < 0 || known.size != size || known.modified != modified) {
        known.elements = readDescription(path);
        known.modified = modified;
        known.size = size;
    }
    return known.elements;
}

// One name for the whole entity, or one per sub-entity in order.
std::vector<std::string> materialNames(const std::string& text)
{
    std::vector<std::string> names;
    // Empty places are dropped and not counted: "a,,b" gives b to the second part. Blanks around a
    // name stay part of it.
    const QStringList parts = QString::fromLocal8Bit(text.c_str()).split(',', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {text};
    for (const QString& part : parts)
        names.push_back(part.toLocal8Bit().toStdString());
    return names;
}

Ogre::MaterialPtr findMaterial(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
}

// Gives the sub-entities their materials; false (logged) when a named material is missing.
bool applyMaterials(Ogre::Entity* entity, const std::string& text, const std::string& path)
{
    // Every name is looked up before the entity is touched, so a failure leaves it unchanged.
    // Names beyond the mesh's parts must exist too: three names on a two-part mesh fail if the
    // third is missing.
    const std::vector<std::string> names = materialNames(text);
    std::vector<Ogre::MaterialPtr> materials;
    for (const std::string& name : names) {
        materials.push_back(findMaterial(name));
        if (!materials.back()) {
            writeLog("model %s: no material %s, element skipped", path.c_str(), name.c_str());
            return false;
        }
    }
    if (names.size() == 1) {
        entity->setMaterial(materials.front());
        return true;
    }
    // A list shorter than the mesh's parts names the first parts; the rest keep the mesh's own.
    const size_t count = std::min(materials.size(), entity->getNumSubEntities());
    for (size_t i = 0; i < count; ++i)
        entity->getSubEntity(i)->setMaterial(materials[i]);
    return true;
}

// Tints the entity alone: each part draws with a copy of its material that carries the colour
// as "materialColour", and remembers the name it had.
void applyTint(Ogre::Entity* entity, const std::string& text)
{
    Ogre::ColourValue colour = Ogre::StringConverter::parseColourValue(text, Ogre::ColourValue::Black);
    // "255 51 0" becomes (1, 0.2, 0); alpha is not divided.
    colour = Ogre::ColourValue(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a);
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* part = entity->getSubEntity(i);
        const Ogre::MaterialPtr material = part->getMaterial();
        // Read before the copy is set, since the part would afterwards report the copy's name. A
        // part tinted before yields the name it first had.
        const std::string name = modelMaterialName(part);
        // Material names must be unique within their group, hence the suffix.
        Ogre::MaterialPtr tinted = material->clone(material->getName() + "_tint_" + nextUniqueName());
        Ogre::Technique* technique = tinted->getNumTechniques() ? tinted->getTechnique(0) : nullptr;
        Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
        if (pass && pass->hasVertexProgram()) {
            const Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
            // Setting a constant the program does not declare would throw. Such a part still gets
            // its copy, with no colour set.
            if (params->_findNamedConstantDefinition("materialColour"))
                params->setNamedConstant("materialColour", colour);
        }
        part->setMaterial(tinted);
        part->getUserObjectBindings().setUserAny(ModelMaterialKey, Ogre::Any(name));
    }
}

// The resource name of a model's mesh in "General". Model folders lie below "/facility3d",
// which is indexed recursively, so a mesh beside its description is found by its path from
// there; a model elsewhere is read by its absolute path through "Computer".
std::pair<std::string, std::string> meshResource(const std::string& modelPath, const std::string& mesh)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceExists(Ogre::RGN_DEFAULT, mesh))
        return {mesh, Ogre::RGN_DEFAULT};
    // For "/facility3d/a/b.xml" and "c.mesh" the folder is "/facility3d/a/" and the relative name
    // "a/c.mesh".
    const std::string folder = modelPath.substr(0, modelPath.find_last_of('/') + 1);
    const std::string models = "/facility3d/";
    if (folder.rfind(models, 0) == 0) {
        const std::string relative = folder.substr(models.size()) + mesh;
        if (groups.resourceExists(Ogre::RGN_DEFAULT, relative))
            return {relative, Ogre::RGN_DEFAULT};
    }
    return {appFilePathLocal8((folder + mesh).c_str()), "Computer"};
}

} // namespace

std::string modelMaterialName(const Ogre::SubEntity* subEntity)
{
    // Holds nothing unless applyTint set it; the cast needs the std::string stored there.
    const Ogre::Any& name = subEntity->getUserObjectBindings().getUserAny(ModelMaterialKey);
    return name.has_value() ? Ogre::any_cast<std::string>(name) : subEntity->getMaterialName();
}

Ogre::Quaternion metaSceneOrientation(const Ogre::Vector3& degrees)
{
    const Ogre::Quaternion rx(Ogre::Degree(degrees.x), Ogre::Vector3::UNIT_X);
    const Ogre::Quaternion ry(Ogre::Degree(degrees.z), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion rz(Ogre::Degree(-degrees.y), Ogre::Vector3::UNIT_Z);
    // The rightmost turn acts first: X, then Z, then Y. With (90, 0, 90) the Y axis goes to Z and
    // then to X; the reverse order would leave it at Z.
    return ry * rz * rx;
}

// Null without a scene manager, otherwise a node, even if no element loaded. Entities are appended
// to what the list holds. The bounds merge the meshes' own boxes, without the elements' position,
// scale or rotation.
Ogre::SceneNode* RenderEngine::loadMetaScene(const std::string& path, std::vector<Ogre::Entity*>& entities,
                                             Ogre::AxisAlignedBox* bounds,
                                             std::map<std::string, Ogre::SceneNode*>* namedNodes)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (!scene)
        return nullptr;
    Ogre::SceneNode* group = scene->getRootSceneNode()->createChildSceneNode();
    for (const MetaElement& element : description(path)) {
        Ogre::MeshPtr mesh;
        Ogre::Entity* entity = nullptr;
        // Within this block group is the resource group's name and hides the scene node, which is
        // meant again further down.
        try {
            // Shadow buffers keep a CPU copy of the triangles for picking.
            const auto [name, group] = meshResource(path, element.mesh);
            mesh = Ogre::MeshManager::getSingleton().load(name, group,
                                                          Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                                          Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
            entity = scene->createEntity(mesh);
        } catch (const std::exception& e) {
            writeLog("model %s: mesh %s cannot be loaded (%s), element skipped", path.c_str(), element.mesh.c_str(),
                     e.what());
            continue;
        }
        if (element.material && !applyMaterials(entity, *element.material, path)) {
            // Not yet attached or listed, the entity would otherwise stay in the scene manager
            // with nobody holding it.
            scene->destroyEntity(entity);
            continue;
        }
        if (bounds)
            bounds->merge(mesh->getBounds());
        // Must follow the materials: the tint copies what each part has now, and setting materials
        // later would replace the copies.
        if (element.colour)
            applyTint(entity, *element.colour);
        entities.push_back(entity);
        Ogre::SceneNode* child = group->createChildSceneNode();
        child->attachObject(entity);
        setNodePosition(child, element.position);
        setNodeScale(child, element.scale);
        setNodeOrientation(child, metaSceneOrientation(element.rotation));
        // When two elements share a name, the first keeps the entry.
        if (namedNodes)
            namedNodes->emplace(element.objectName, child);
    }
    return group;
}
