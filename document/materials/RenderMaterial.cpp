/*
 * Keeps a surface's fields, its references to embedded image files and its own reflection part in
 * step. A change announced through fieldChanged reaches onFieldChanged, which ends the
 * model-default mark and renews the reference of a changed texture name. Code that writes the
 * fields without that signal has to renew or drop the references itself, as loading, cloning and
 * preset values do here. The list functions save materials, load them into slots by position, or
 * read an open list by element name.
 */
#include "document/materials/RenderMaterial.h"

#include "document/storage/EmbedFile.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/TextureName.h"

namespace {

// Replaces `ref` by a reference to the embedded file the texture name points at; a name of
// another form, or one whose file the design lacks, holds nothing. The new reference is
// taken before the old one goes, so a file named again keeps its use without a gap.
void renewEmbedRef(std::shared_ptr<EmbedFileRef>& ref, const QString& textureName)
{
    std::shared_ptr<EmbedFileRef> renewed;
    const QLatin1String prefix(kEmbedTexturePrefix);
    if (textureName.startsWith(prefix)) {
        // Only the part after the prefix is looked up: with the prefix "embed:", the name
        // "embed:wood.png" asks for "wood.png".
        if (EmbedFile* file = EmbedFileManager::instance().findFile(textureName.mid(prefix.size())))
            renewed = file->createRef();
    }
    // The local now holds the old reference and lets it go on return.
    ref.swap(renewed);
}
}

RenderMaterial::RenderMaterial()
{
    // The material listens to its own signal, so a change announced by any route, not just by a
    // setter of this class, keeps the mark and the references right.
    fieldChanged.connect(this, &RenderMaterial::onFieldChanged, 0.5f);
}

RenderMaterial::~RenderMaterial()
{
    // The part is owned here; one taken out by exchangeEnvReflectMaterial is no longer reached and
    // stays with whoever received it.
    if (m_envReflect)
        m_envReflect->destroy();
}

void RenderMaterial::declareFields(ClassDefinitionBase& d)
{
    d.addColorField("color", &RenderMaterial::m_color);
    d.addStringField("diffuse", &RenderMaterial::m_diffuse);
    d.addFloatField("matellic", &RenderMaterial::m_matellic);
    d.addFloatField("roughness", &RenderMaterial::m_roughness);
    d.addStringField("normalMap", &RenderMaterial::m_normalMap);
    d.addFloatField("normalScale", &RenderMaterial::m_normalScale);
    d.addStringField("orginalName", &RenderMaterial::m_orginalName);
    d.addVector2Field("uvScale", &RenderMaterial::m_uvScale);
    d.addBoolField("isSelfLuminous", &RenderMaterial::m_isSelfLuminous);
    d.addBoolField("isTransparent", &RenderMaterial::m_isTransparent);
}

void RenderMaterial::onFieldChanged(ClassDefinitionBase::Field* field, EntityBase*)
{
    // Cleared before the null check, so an unspecified change ends the mark too.
    m_modelDefault = false;
    // A null field means "anything may have changed"; no texture name changed for certain.
    if (!field)
        return;
    if (field->name == "diffuse")
        renewDiffuseRef();
    else if (field->name == "normalMap")
        renewNormalRef();
}

void RenderMaterial::renewDiffuseRef()
{
    renewEmbedRef(m_diffuseRef, m_diffuse);
}

void RenderMaterial::renewNormalRef()
{
    renewEmbedRef(m_normalRef, m_normalMap);
}

// Letting go leaves the texture names untouched, and these are what a later call with true finds
// the files by. A file the design has lost by then leaves its reference empty.
void RenderMaterial::holdEmbeddedFiles(bool hold)
{
    if (hold) {
        renewDiffuseRef();
        renewNormalRef();
    } else {
        m_diffuseRef.reset();
        m_normalRef.reset();
    }
}

rapidxml::xml_node<>* RenderMaterial::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = EntityBase::saveXml(document);
    if (m_envReflect)
        element->append_node(m_envReflect->saveXml(document));
    return element;
}

void RenderMaterial::loadXml(rapidxml::xml_node<>* element)
{
    EntityBase::loadXml(element);
    renewDiffuseRef();
    renewNormalRef();
    // An element without this child leaves the present part in place.
    if (rapidxml::xml_node<>* child = element->first_node("EnvReflectMaterial")) {
        EntityBase* part = EntityBase::createFromXml(child);
        if (m_envReflect)
            m_envReflect->destroy();
        // The created object may be of another class, in which case the cast gives null, the
        // material ends up without a part and the object is destroyed below.
        m_envReflect = dynamic_cast<EnvReflectMaterial*>(part);
        if (!m_envReflect && part)
            part->destroy();
    }
}

void RenderMaterial::setUvScale(float u, float v)
{
    setVector2Field("uvScale", Vector2(u, v), false);
}

void RenderMaterial::setEnvReflectMaterial(EnvReflectMaterial* part)
{
    if (part != m_envReflect) {
        EnvReflectMaterial* old = m_envReflect;
        // The new part is in place before the old one is destroyed, so m_envReflect never points
        // to an ended part.
        m_envReflect = part;
        if (old)
            old->destroy();
    }
    // Also reached when the same part is handed over again: the mark still ends and both notices
    // go out.
    m_modelDefault = false;
    materialChanged.emit(this);
    entityChanges::notify(this);
}

EnvReflectMaterial* RenderMaterial::exchangeEnvReflectMaterial(EnvReflectMaterial* part)
{
    EnvReflectMaterial* old = m_envReflect;
    m_envReflect = part;
    materialChanged.emit(this);
    return old;
}

void RenderMaterial::setDefaultTextures()
{
    m_diffuse = QStringLiteral("inner:white.png");
    m_normalMap = QStringLiteral("inner:unitz.png");
    // Keep the invariant that refs follow the names, even though nobody is told.
    m_diffuseRef.reset();
    m_normalRef.reset();
}

// The fields are written directly, so onFieldChanged does not run: a new texture name needs its
// reference renewed here, and the model-default mark stays as it was.
void RenderMaterial::applyEngineValues(const EngineMaterialValues& values)
{
    if (values.color)
        m_color = *values.color;
    if (values.uvScale)
        m_uvScale = *values.uvScale;
    if (values.roughness)
        m_roughness = *values.roughness;
    if (values.matellic)
        m_matellic = *values.matellic;
    if (values.diffuse) {
        m_diffuse = *values.diffuse;
        renewDiffuseRef();
    }
    if (values.normalMap) {
        m_normalMap = *values.normalMap;
        renewNormalRef();
    }
}

RenderMaterial* RenderMaterial::clone() const
{
    auto* copy = new RenderMaterial;
    classDefinition()->copyFields(this, copy);
    // The mark is not a declared field, so copyFields does not carry it over.
    copy->m_modelDefault = m_modelDefault;
    copy->renewDiffuseRef();
    copy->renewNormalRef();
    if (m_envReflect) {
        // The copy gets a part of its own because each material destroys its part; sharing one
        // would end it twice.
        auto* part = new EnvReflectMaterial;
        m_envReflect->classDefinition()->copyFields(m_envReflect, part);
        copy->m_envReflect = part;
    }
    return copy;
}

rapidxml::xml_node<>* RenderMaterial::saveList(const std::vector<RenderMaterial*>& materials,
                                               rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* list = document.allocate_node(rapidxml::node_element, "materials");
    for (RenderMaterial* material : materials) {
        if (!material->isModelDefault())
            list->append_node(material->saveXml(document));
    }
    return list;
}

void RenderMaterial::loadList(const std::vector<RenderMaterial*>& materials, rapidxml::xml_node<>* element)
{
    // A null element leaves no child, so the loop returns at the first material and all slots keep
    // their values.
    rapidxml::xml_node<>* child = element ? element->first_node() : nullptr;
    for (RenderMaterial* material : materials) {
        // Text and comment nodes between the elements are stepped over, so they take up no slot.
        while (child && child->type() != rapidxml::node_element)
            child = child->next_sibling();
        // With three slots and two child elements, the first two slots load and the third is left
        // as it is.
        if (!child)
            return;
        material->loadXml(child);
        child = child->next_sibling();
    }
}

// Entries already in the list stay in front of the new ones, and a null element adds nothing. The
// new materials belong to the caller.
void readRenderMaterialList(std::vector<RenderMaterial*>& materials, rapidxml::xml_node<>* element)
{
    if (!element)
        return;
    for (rapidxml::xml_node<>* child = element->first_node("RenderMaterial"); child;
         child = child->next_sibling("RenderMaterial")) {
        auto* material = new RenderMaterial;
        material->loadXml(child);
        materials.push_back(material);
    }
}
