/*
 * Connects the document's RenderMaterial objects to the engine parts that show them, and writes
 * their fields into Ogre passes as shader constants, texture units and blend state. Parts are
 * bound first, then applyAllMaterials writes them; from then on signals connected in bindingFor
 * carry changes through showMaterialField. A binding either shows a copy shared with others of the
 * same look, marked by a set lookBase, or writes into material of its own. A material with a
 * reflection gets a second entity drawn over the first, kept in m_reflections and matched to it by
 * sub-entity index.
 */
#include "scene3d/scene/ObjectBase3d.h"

#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/Conversions.h"
#include "foundation/FieldText.h"
#include "foundation/Log.h"
#include "foundation/UniqueNames.h"
#include "foundation/WeakRef.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/EntityColour.h"
#include "render/materials/InnerUvScale.h"
#include "render/materials/RenderMaterialEngine.h"
#include "render/materials/TextureDecodes.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/materials/PassConstants.h"

#include <OgreEntity.h>
#include <OgreGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace {

// Ogre draws queue groups in ascending order, so 70 comes after its main group, 50. bindModelPart
// writes the same number as a literal, so the two must change together.
constexpr Ogre::uint8 OverlayQueue = 70;

// A null field stands for a full write: each test then succeeds and the caller goes through the
// whole material.
bool affects(const ClassDefinitionBase::Field* field, const char* name)
{
    return !field || field->name == name;
}

bool drawnForward(const RenderMaterial* m)
{
    return m->isSelfLuminous() || m->isTransparent();
}

// An opaque part takes its entity's group, which also brings it back from the overlay group when
// its material stops being transparent or self-luminous.
void setPartQueue(Ogre::SubEntity* part, const RenderMaterial* m)
{
    part->setRenderQueueGroup(drawnForward(m) ? OverlayQueue : part->getParent()->getRenderQueueGroup());
}

// The index found here is used on the reflection clone too, which is built from the same mesh and
// so has the same order of sub-entities.
size_t partIndex(Ogre::SubEntity* part)
{
    Ogre::Entity* entity = part->getParent();
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
        if (entity->getSubEntity(i) == part)
            return i;
    }
    return 0;
}

void writeFloats(Ogre::Pass* pass, bool vertex, const char* name, std::initializer_list<float> values)
{
    const std::vector<float> v(values);
    if (vertex)
        setVertexConstant(pass, name, v.data(), v.size());
    else
        setFragmentConstant(pass, name, v.data(), v.size());
}

// On a part this constant carries the material's own colour, on a reflection clone the
// reflectColor of its EnvReflectMaterial.
void writeColour(Ogre::Pass* pass, const QColor& colour)
{
    const Ogre::ColourValue c = toColourValue(colour);
    writeFloats(pass, true, "materialColour", {c.r, c.g, c.b, c.a});
}

void setUnitTexture(Ogre::Pass* pass, const char* unit, const Ogre::TexturePtr& texture)
{
    // A pass without the named unit, or a null texture, leaves the pass as it was.
    if (Ogre::TextureUnitState* state = textureUnit(pass, unit); state && texture)
        state->setTexture(texture);
}

// The picture a material names, or while it is still being decoded the plain texture its
// place shows until it arrives (RenderMaterial::setDefaultTextures), not the one named before.
void setUnitPicture(Ogre::Pass* pass, const char* unit, const QString& picture, const char* meanwhile)
{
    Ogre::TexturePtr texture = loadEngineTexture(picture);
    // A picture that is neither loaded nor being decoded leaves the texture null, so the unit
    // keeps what it shows.
    if (!texture && engineTextureDecoding(picture))
        texture = loadEngineTexture(QString::fromLatin1(meanwhile));
    setUnitTexture(pass, unit, texture);
}

void setDiffusePicture(Ogre::Pass* pass, const RenderMaterial* m)
{
    setUnitPicture(pass, "diffuse", m->diffuse(), "inner:white.png");
}

void setNormalPicture(Ogre::Pass* pass, const RenderMaterial* m)
{
    setUnitPicture(pass, "normal_map", m->normalMap(), "inner:unitz.png");
}

// One set of hooks serves every object. Until registerReflectionCubes replaces it, the texture
// hook yields null, so env_map stays as the clone's material has it, and the box hook writes an
// unbounded projection box.
ObjectBase3d::ReflectionCubes& reflectionCubes()
{
    static ObjectBase3d::ReflectionCubes cubes{
        [](const QString&) { return Ogre::TexturePtr(); },
        [](const QString&, const Ogre::MaterialPtr& material) { writeUnboundedProjectionBox(firstPass(material)); }};
    return cubes;
}

void setShading(Ogre::Pass* pass, const RenderMaterial* m)
{
    const bool deferred = !drawnForward(m);
    // Self-luminous wins over transparent: a material that is both gets stdself_light_p here and
    // still the alpha blending set below.
    const char* program = deferred ? "deff_gbuf_spec_p" : m->isSelfLuminous() ? "stdself_light_p" : "stdnormal_p";
    Ogre::GpuProgramPtr found = Ogre::GpuProgramManager::getSingleton().getByName(program);
    // Setting a program with true resets its parameters, so it is skipped when the program is
    // already the right one. After a real switch the caller has to write the constants again.
    if (found && pass->getFragmentProgramName() != program)
        pass->setFragmentProgram(program, true);
    // The lit programs need a unit that setNormalPicture can find by name. It starts with
    // unitz.png, which stays if the material names no normal map.
    if (!m->isSelfLuminous() && !textureUnit(pass, "normal_map")) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState("unitz.png", 0);
        unit->setName("normal_map");
    }
    // Blended surfaces are sorted and leave the depth buffer alone, so that what lies behind them
    // is not cut away. The other branch sets the same four states back, since a material can be
    // switched both ways while shown.
    if (m->isTransparent()) {
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setLightingEnabled(true);
        pass->setTransparentSortingEnabled(true);
        pass->setDepthWriteEnabled(false);
    } else {
        pass->setSceneBlending(Ogre::SBT_REPLACE);
        pass->setLightingEnabled(false);
        pass->setTransparentSortingEnabled(false);
        pass->setDepthWriteEnabled(true);
    }
}

// All that writing the material into a copy of the base gives it: the base and every field.
std::string lookKey(const Ogre::Material& base, RenderMaterial& material)
{
    // The key is the base's name followed by one "name=value" line per field. Two separate
    // materials whose fields read the same therefore get equal keys and can show one copy.
    std::string key = base.getName();
    for (const ClassDefinitionBase::Field& field : material.classDefinition()->fields())
        key += '\n' + field.name + '=' + fieldToText(field, &material);
    return key;
}

// The binding's parts stop showing the copy that others share: a change of its material is
// its own.
void takeOwnCopy(MaterialBinding& binding)
{
    // A null lookBase means the parts already write into material of their own.
    if (!binding.lookBase)
        return;
    // Cleared before the test for parts, so that a binding still without parts is marked as
    // unshared too.
    binding.lookBase.reset();
    if (binding.parts.empty())
        return;
    // After showSharedLook the binding's parts all show one material, so the first part's stands
    // for the rest and one new copy serves them together.
    const Ogre::MaterialPtr shared = binding.parts.front()->getMaterial();
    const Ogre::MaterialPtr own = privateMaterialCopy(*shared, shared->getName() + "_" + nextUniqueName());
    for (Ogre::SubEntity* part : binding.parts)
        part->setMaterial(own);
}

} // namespace

// Replaces the hooks for all objects at once. Clones already written keep their cube and box until
// their reflection parameters are next applied.
void ObjectBase3d::registerReflectionCubes(const ReflectionCubes& cubes)
{
    reflectionCubes() = cubes;
}

// Leaves lookBase unset, so the material is later written straight into what the part shows. That
// engine material must therefore not be one that other objects use.
void ObjectBase3d::bindMaterial(Ogre::SubEntity* part, RenderMaterial* material)
{
    bindingFor(material).parts.push_back(part);
}

void ObjectBase3d::bindSharedMaterial(Ogre::SubEntity* part, RenderMaterial* material)
{
    MaterialBinding& binding = bindingFor(material);
    // The first part's material becomes the base from which the shared look is copied. Later parts
    // need nothing here while lookBase is set, because showSharedLook gives them the same copy.
    if (binding.parts.empty())
        binding.lookBase = part->getMaterial();
    else if (!binding.lookBase)
        // The binding's parts write into a copy of their own already: so does this part.
        part->setMaterial(binding.parts.front()->getMaterial());
    binding.parts.push_back(part);
}

void ObjectBase3d::applyAllMaterials()
{
    // The keys come from the map itself, so bindingFor finds each one and inserts nothing during
    // the loop.
    for (auto& entry : m_bindings)
        applyBoundMaterial(entry.first);
}

// There is one binding per material, made and connected on first use. The map holds it by
// unique_ptr, so a reference returned here stays good when further bindings are added.
MaterialBinding& ObjectBase3d::bindingFor(RenderMaterial* material)
{
    auto found = m_bindings.find(material);
    if (found != m_bindings.end())
        return *found->second;
    auto binding = std::make_unique<MaterialBinding>();
    binding->material = material;
    // These are the connections to the reflection material itself: a field change, new cube
    // content and a moved cube have separate handlers, because a move needs just the projection
    // box rewritten.
    binding->reflection.setRebind([this](SignalSaferGroup& group, EnvReflectMaterial* r) {
        group.connect(r->fieldChanged, this, &ObjectBase3d::applyReflectParams, r);
        group.connect(r->cubeMapUpdated, this, &ObjectBase3d::onReflectCubeUpdated, r);
        group.connect(r->cubeChanged, this, &ObjectBase3d::onReflectCubeMoved, r);
    });
    binding->materialConnections.connect(material->fieldChanged, this, &ObjectBase3d::onMaterialFieldChanged, material);
    binding->materialConnections.connect(material->materialChanged, this, &ObjectBase3d::onReflectMaterialChanged,
                                         material);
    MaterialBinding& result = *binding;
    m_bindings.emplace(material, std::move(binding));
    return result;
}

void ObjectBase3d::applyBoundMaterial(RenderMaterial* material)
{
    MaterialBinding& binding = bindingFor(material);
    if (binding.lookBase) {
        showSharedLook(binding);
    } else {
        for (Ogre::SubEntity* part : binding.parts)
            applyRenderMaterial(material, part, part->getMaterial(), nullptr);
    }
    // Comes after the parts have their materials, because a new reflection clone reads its inner
    // tiling, and without the reflection material its whole look, from them.
    if (material->envReflectMaterial())
        onReflectMaterialChanged(material);
    awaitTextures(binding);
}

void ObjectBase3d::showSharedLook(MaterialBinding& binding)
{
    RenderMaterial* material = binding.material;
    const Ogre::MaterialPtr& base = binding.lookBase;
    const Ogre::MaterialPtr shown = sharedMaterialCopy(lookKey(*base, *material), [&] {
        Ogre::MaterialPtr copy = privateMaterialCopy(*base, base->getName() + "_" + nextUniqueName());
        // No part is passed, as the copy belongs to no single one. The render queue is a property
        // of the part and not of the material, so the loop below sets it.
        applyRenderMaterial(material, nullptr, copy, nullptr);
        return copy;
    });
    for (Ogre::SubEntity* part : binding.parts) {
        part->setMaterial(shown);
        setPartQueue(part, material);
    }
}

void ObjectBase3d::awaitTextures(MaterialBinding& binding)
{
    RenderMaterial* material = binding.material;
    // One connection per binding is enough, since its handler looks up the names afresh. The flag
    // keeps repeated calls from showMaterialField from adding more.
    if (binding.awaitsTextures
        || !(engineTextureDecoding(material->diffuse()) || engineTextureDecoding(material->normalMap())))
        return;
    binding.awaitsTextures = true;
    // The picture is written as the material names it when it arrives, not as it named it
    // when the decode began: a picture the material has let go meanwhile is not applied.
    binding.materialConnections.connectFunction(
        TextureDecodes::arrived(), [this, named = WeakRef<RenderMaterial>(material)](const QString& texture) {
            // The handler holds the material weakly, so an arrival after the material is gone ends
            // here.
            RenderMaterial* m = named.get();
            if (!m)
                return;
            // The picture the material names came: no change of the material, so parts that
            // share what they show with others go on sharing it.
            ClassDefinitionBase& definition = *m->classDefinition();
            // Two separate tests, because one picture may serve as both diffuse and normal map.
            if (texture == m->diffuse())
                showMaterialField(definition.findField("diffuse"), m);
            if (texture == m->normalMap())
                showMaterialField(definition.findField("normalMap"), m);
        });
}

// Writes one field, or with a null field all of them, into the first pass of engineMaterial. With
// a null part the queue is left to the caller.
void ObjectBase3d::applyRenderMaterial(RenderMaterial* m, Ogre::SubEntity* part, const Ogre::MaterialPtr& engineMaterial,
                                       Field* field)
{
    Ogre::Pass* pass = firstPass(engineMaterial);
    if (!pass)
        return;
    const bool deferred = !drawnForward(m);
    if (affects(field, "isSelfLuminous") || affects(field, "isTransparent")) {
        // Must come before the constants below: a change of program resets them, and values
        // written earlier would be lost.
        setShading(pass, m);
        if (part)
            setPartQueue(part, m);
    }
    if (affects(field, "uvScale"))
        writeFloats(pass, true, "uvScale", {m->uvScale().x, m->uvScale().y});
    if (affects(field, "color"))
        writeColour(pass, m->color());
    // An empty name writes nothing, so the unit keeps the texture it already has.
    if (affects(field, "diffuse") && !m->diffuse().isEmpty())
        setDiffusePicture(pass, m);
    if (affects(field, "normalMap") && !m->normalMap().isEmpty())
        setNormalPicture(pass, m);
    // These two constants go to the G-buffer program alone; the forward programs are not given
    // them.
    if (deferred && affects(field, "matellic"))
        writeFloats(pass, false, "matellic", {m->matellic()});
    if (deferred && affects(field, "roughness"))
        writeFloats(pass, false, "roughness", {m->roughness()});
    if (!m->isSelfLuminous() && affects(field, "normalScale"))
        writeFloats(pass, false, "normalScale", {m->normalScale()});
}

void ObjectBase3d::onMaterialFieldChanged(Field* field, EntityBase* entity)
{
    auto* material = static_cast<RenderMaterial*>(entity);
    // Has to precede the write. Otherwise the change would also appear on other objects that show
    // the same shared copy.
    takeOwnCopy(bindingFor(material));
    showMaterialField(field, material);
}

void ObjectBase3d::showMaterialField(Field* field, RenderMaterial* material)
{
    RenderEngine::requestFrame();
    MaterialBinding& binding = bindingFor(material);
    // A switch of shading needs a full write. Turning isTransparent off, for example, brings in
    // the G-buffer program, which needs matellic and roughness although neither field changed.
    const bool shading = field && (field->name == "isSelfLuminous" || field->name == "isTransparent");
    for (Ogre::SubEntity* part : binding.parts) {
        applyRenderMaterial(material, nullptr, part->getMaterial(), shading ? nullptr : field);
        // Subclass hooks get the field that really changed, even when the write above was widened
        // to all of them.
        onMaterialApplied(material, part, field);
    }
    for (Ogre::SubEntity* part : binding.parts)
        setPartQueue(part, material);
    awaitTextures(binding);
    if (!binding.reflection.target())
        return;
    for (Ogre::SubEntity* part : binding.parts) {
        Ogre::SubEntity* clonePart = clonePartOf(part);
        // Hidden clone parts are skipped, because onReflectMaterialChanged writes them in full
        // before it shows them again.
        if (clonePart && clonePart->isVisible())
            applyToReflection(material, clonePart->getMaterial(), field);
    }
}

void ObjectBase3d::onReflectMaterialChanged(RenderMaterial* material)
{
    RenderEngine::requestFrame();
    MaterialBinding& binding = bindingFor(material);
    EnvReflectMaterial* r = material->envReflectMaterial();
    // Set first, since applyReflectParams finds the bindings to write by comparing their targets.
    binding.reflection.setTarget(r);
    if (r) {
        for (Ogre::SubEntity* part : binding.parts) {
            ReflectionClone& clone = reflectionFor(part->getParent());
            Ogre::SubEntity* clonePart = clone.clone->getSubEntity(partIndex(part));
            // A full write, because the clone part may be new or may have missed changes while it
            // was hidden.
            applyToReflection(material, clonePart->getMaterial(), nullptr);
            clonePart->setVisible(true);
        }
        applyReflectParams(nullptr, r);
        return;
    }
    for (Ogre::SubEntity* part : binding.parts) {
        // Looked up again for each part, as hiding the last visible part of a clone destroys the
        // clone.
        if (Ogre::SubEntity* clonePart = clonePartOf(part))
            hideReflectionPart(clonePart);
    }
}

// The pointer leads into m_reflections, so it must not be kept once hideReflectionPart may have
// dropped that entry.
ReflectionClone* ObjectBase3d::findReflection(Ogre::Entity* source)
{
    for (ReflectionClone& r : m_reflections) {
        if (r.source == source)
            return &r;
    }
    return nullptr;
}

Ogre::SubEntity* ObjectBase3d::clonePartOf(Ogre::SubEntity* part)
{
    // A part whose entity has no clone (never reflective, or its clone already dropped) has
    // nothing to update.
    ReflectionClone* r = findReflection(part->getParent());
    const size_t i = partIndex(part);
    return r && i < r->clone->getNumSubEntities() ? r->clone->getSubEntity(i) : nullptr;
}

// An entity has one clone, however many of its parts or materials are reflective. Its parts start
// hidden, and onReflectMaterialChanged shows those that need it.
ReflectionClone& ObjectBase3d::reflectionFor(Ogre::Entity* entity)
{
    if (ReflectionClone* found = findReflection(entity))
        return *found;
    ReflectionClone r;
    r.source = entity;
    // Made from the mesh rather than cloned: a clone looks each part's material up by its name,
    // and part materials are private copies that the engine does not list.
    r.clone = ViewGlobals::sceneManager()->createEntity("reflect_entity" + nextUniqueName(), entity->getMesh());
    // Ogre's default priority is 100, so at 150 the clone is drawn after parts of default priority
    // in the same group.
    r.clone->setRenderQueueGroupAndPriority(OverlayQueue, 150);
    r.clone->setCastShadows(false);
    // An entity that is not attached to a node puts its clone under the object's own node. The
    // identity child node lays the clone exactly over an attached entity.
    Ogre::SceneNode* parent = entity->getParentSceneNode() ? entity->getParentSceneNode() : sceneNode();
    r.node = parent->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    setProbeMask(r.node, 0);
    r.node->attachObject(r.clone);
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName(
        "common/metal_env_refl", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (!base)
        writeLog("the engine has no reflection material; reflections show the model's own");
    for (size_t i = 0; i < r.clone->getNumSubEntities(); ++i) {
        Ogre::SubEntity* clonePart = r.clone->getSubEntity(i);
        // Without the reflection material a copy of the part's own: what a reflection writes
        // must not reach the part, nor other parts showing its material.
        const Ogre::MaterialPtr source = base ? base : entity->getSubEntity(i)->getMaterial();
        clonePart->setMaterial(privateMaterialCopy(*source, "refl_mat_" + nextUniqueName()));
        clonePart->setVisible(false);
        // Must follow setMaterial, because the tiling is written into the material the clone part
        // has by then.
        copyInnerUvScale(entity->getSubEntity(i), clonePart);
    }
    m_reflections.push_back(r);
    return m_reflections.back();
}

void ObjectBase3d::copyInnerUvScale(Ogre::SubEntity* from, Ogre::SubEntity* to)
{
    Ogre::Pass* source = firstPass(from->getMaterial());
    Ogre::Pass* target = firstPass(to->getMaterial());
    // A part with a tiling of its own (a wall's quad) shares its material with others; the
    // clone's material is the clone's alone.
    if (from->hasCustomParameter(InnerUvScaleParameter)) {
        // The custom parameter holds four floats, of which the first two are the tiling.
        setVertexConstant(target, "innerUvScale", from->getCustomParameter(InnerUvScaleParameter).ptr(), 2);
        return;
    }
    if (!source || !target || !source->hasVertexProgram() || !target->hasVertexProgram())
        return;
    // Passing false makes Ogre return null for a missing constant instead of throwing; a program
    // without this constant is then skipped below.
    const Ogre::GpuConstantDefinition* def =
        source->getVertexProgramParameters()->_findNamedConstantDefinition("innerUvScale", false);
    Ogre::GpuProgramParametersSharedPtr targetParams = target->getVertexProgramParameters();
    // Our programs each lay out their constants, so the position is the target's own.
    const Ogre::GpuConstantDefinition* targetDef = targetParams->_findNamedConstantDefinition("innerUvScale", false);
    if (!def || !targetDef)
        return;
    targetParams->_writeRawConstants(targetDef->physicalIndex,
                                     source->getVertexProgramParameters()->getFloatPointer(def->physicalIndex), 2);
}

// Hides one part, and drops the clone with its node once none of its parts is visible. A later
// reflection on that entity builds a new clone.
void ObjectBase3d::hideReflectionPart(Ogre::SubEntity* clonePart)
{
    for (auto it = m_reflections.begin(); it != m_reflections.end(); ++it) {
        if (clonePart->getParent() != it->clone)
            continue;
        clonePart->setVisible(false);
        for (size_t i = 0; i < it->clone->getNumSubEntities(); ++i) {
            if (it->clone->getSubEntity(i)->isVisible())
                return;
        }
        // Detached first, so that the node tree is destroyed without the clone in it; the scene
        // manager then destroys the clone itself.
        it->clone->detachFromParent();
        destroyNodeTree(it->node);
        ViewGlobals::sceneManager()->destroyEntity(it->clone);
        // The erase invalidates the iterator, so the loop has to be left at once.
        m_reflections.erase(it);
        return;
    }
}

// Hidden parts are refreshed as well, since showing a part again does not copy its tiling.
void ObjectBase3d::refreshReflectionUvScales()
{
    for (ReflectionClone& r : m_reflections) {
        for (size_t i = 0; i < r.clone->getNumSubEntities(); ++i)
            copyInnerUvScale(r.source->getSubEntity(i), r.clone->getSubEntity(i));
    }
}

// Writes roughness, matellic and normalScale whatever the material's own shading is. The
// material's colour is left out, because the clone's colour comes from applyReflectParams.
void ObjectBase3d::applyToReflection(RenderMaterial* m, const Ogre::MaterialPtr& cloneMaterial, Field* field)
{
    Ogre::Pass* pass = firstPass(cloneMaterial);
    if (!pass)
        return;
    if (affects(field, "normalMap") && !m->normalMap().isEmpty())
        setNormalPicture(pass, m);
    if (affects(field, "diffuse") && !m->diffuse().isEmpty())
        setDiffusePicture(pass, m);
    if (affects(field, "roughness"))
        writeFloats(pass, false, "roughness", {m->roughness()});
    if (affects(field, "matellic"))
        writeFloats(pass, false, "matellic", {m->matellic()});
    if (affects(field, "normalScale"))
        writeFloats(pass, false, "normalScale", {m->normalScale()});
    if (affects(field, "uvScale"))
        writeFloats(pass, true, "uvScale", {m->uvScale().x, m->uvScale().y});
}

void ObjectBase3d::applyReflectParams(Field* field, EntityBase* entity)
{
    RenderEngine::requestFrame();
    auto* r = static_cast<EnvReflectMaterial*>(entity);
    // Several materials may point at the same reflection material, so the search goes through all
    // the bindings.
    for (auto& entry : m_bindings) {
        MaterialBinding& binding = *entry.second;
        if (binding.reflection.target() != r)
            continue;
        for (Ogre::SubEntity* part : binding.parts) {
            Ogre::SubEntity* clonePart = clonePartOf(part);
            if (!clonePart)
                continue;
            Ogre::MaterialPtr material = clonePart->getMaterial();
            if (affects(field, "reflectColor"))
                writeColour(firstPass(material), r->reflectColor());
            if (affects(field, "refCube")) {
                // Texture and box belong to the same cube and are written together. A null texture
                // leaves the env_map unit unchanged.
                setUnitTexture(firstPass(material), "env_map", reflectionCubes().cubeTextureOf(r->refCube()));
                reflectionCubes().applyBoxToMaterial(r->refCube(), material);
            }
        }
    }
}

void ObjectBase3d::onReflectCubeUpdated(EnvReflectMaterial* r)
{
    // Treated as a change of refCube, which writes texture and box again but not the colour.
    applyReflectParams(r->classDefinition()->findField("refCube"), r);
}

void ObjectBase3d::onReflectCubeMoved(EnvReflectMaterial* r)
{
    for (auto& entry : m_bindings) {
        if (entry.second->reflection.target() != r)
            continue;
        for (Ogre::SubEntity* part : entry.second->parts) {
            // The cube's picture is unchanged by a move, so the env_map unit is left alone.
            if (Ogre::SubEntity* clonePart = clonePartOf(part))
                reflectionCubes().applyBoxToMaterial(r->refCube(), clonePart->getMaterial());
        }
    }
}

// The reverse of applyRenderMaterial: fills a new document material from what the model's engine
// material shows.
void ObjectBase3d::readRenderMaterial(RenderMaterial* material, const Ogre::MaterialPtr& engineMaterial)
{
    Ogre::Pass* pass = firstPass(engineMaterial);
    if (!pass)
        return;
    const ClassDefinitionBase& definition = *material->classDefinition();
    // The program name is the one setShading gives self-luminous materials, so such a material
    // keeps its kind when written and read back.
    definition.findField("isSelfLuminous")->value<bool>(material) = pass->getFragmentProgramName() == "stdself_light_p";
    if (engineMaterial->isTransparent())
        definition.findField("isTransparent")->value<bool>(material) = true;
    // Constants and units the model material lacks keep the material's defaults; a unit
    // without a texture names none.
    readFromEngineMaterial(*material, engineMaterial);
}

ObjectBase3d::MaterialsByName ObjectBase3d::materialsByName(IMaterialEntity* materials)
{
    MaterialsByName byName;
    if (!materials)
        return byName;
    const std::vector<RenderMaterial*> list = materials->materials();
    byName.reserve(int(list.size()));
    for (RenderMaterial* m : list) {
        // The first material of a name wins; a plain insert would replace it with the last.
        if (!byName.contains(m->orginalName()))
            byName.insert(m->orginalName(), m);
    }
    return byName;
}

// Searches the bindings one by one and returns null for a part that was not bound.
RenderMaterial* ObjectBase3d::materialOfPart(Ogre::SubEntity* part) const
{
    for (const auto& entry : m_bindings) {
        const std::vector<Ogre::SubEntity*>& parts = entry.second->parts;
        if (std::find(parts.begin(), parts.end(), part) != parts.end())
            return entry.first;
    }
    return nullptr;
}

void ObjectBase3d::setSelfLuminousColour(const Ogre::ColourValue& colour)
{
    for (const auto& entry : m_bindings) {
        if (!entry.first->isSelfLuminous())
            continue;
        for (Ogre::SubEntity* part : entry.second->parts)
            setEntityColour(part->getParent(), colour);
    }
}
