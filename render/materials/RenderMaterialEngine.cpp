#include "render/materials/RenderMaterialEngine.h"

#include "document/materials/RenderMaterial.h"
#include "document/materials/TextureName.h"
#include "foundation/Conversions.h"
#include "foundation/Log.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/materials/ImageCodecGuard.h"
#include "render/materials/TextureDecodes.h"

#include <OgreGpuProgramParams.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

std::string fileType(const TextureSource& source)
{
    const std::string::size_type dot = source.name.find_last_of('.');
    return dot == std::string::npos ? std::string() : source.name.substr(dot + 1);
}

// The engine decodes a texture only when it first draws it, and a texture that fails there
// stays broken in its material: a picture the codecs would refuse is refused now instead.
// `bytes`, when given, receives the picture.
bool pictureDecodable(const TextureSource& source, Ogre::MemoryDataStreamPtr* bytes = nullptr)
{
    const Ogre::DataStreamPtr picture =
        Ogre::ResourceGroupManager::getSingleton().openResource(source.name, source.group, nullptr, false);
    const std::string fault = texturePictureFault(picture, fileType(source), bytes);
    if (!fault.empty())
        writeLog("texture %s refused: %s", source.name.c_str(), fault.c_str());
    return fault.empty();
}

// A picture of the design, decoded now at the size of its texture, or null when it is damaged.
Ogre::TexturePtr decodedNow(const TextureSource& source, const Ogre::MemoryDataStreamPtr& bytes)
{
    Ogre::Image image;
    try {
        decodeTexturePicture(bytes, fileType(source), image);
        return Ogre::TextureManager::getSingleton().loadImage(source.name, source.group, image);
    } catch (const Ogre::Exception& e) {
        writeLog("texture %s refused: %s", source.name.c_str(), e.what());
        return {};
    }
}

// Whether the group serves the picture; a design's picture still waiting for its mirror comes now.
bool groupServes(const TextureSource& source)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (source.isNone() || !groups.resourceGroupExists(source.group))
        return false;
    if (source.group == kEmbedTextureGroup)
        DocEmbedMirror::bringIn(QString::fromStdString(source.name));
    return groups.resourceExists(source.group, source.name);
}

} // namespace

Ogre::TexturePtr loadEngineTexture(const QString& textureName)
{
    const TextureSource source = resolveTextureName(textureName);
    if (!groupServes(source))
        return {};
    auto& textures = Ogre::TextureManager::getSingleton();
    // One the manager holds was checked when it was made here, or is decoded by the guarded codecs.
    if (Ogre::TexturePtr made = textures.getByName(source.name, source.group))
        return made;
    if (source.group != kEmbedTextureGroup) {
        // The program's own pictures, loaded by the engine when first drawn, as its material
        // presets name them too.
        if (!pictureDecodable(source))
            return {};
        textures.createOrRetrieve(source.name, source.group);
        return textures.getByName(source.name, source.group);
    }
    TextureDecodes* decodes = TextureDecodes::installed();
    if (decodes && (decodes->isDecoding(source.name) || decodes->isRefused(source.name)))
        return {};
    Ogre::MemoryDataStreamPtr bytes;
    if (!pictureDecodable(source, &bytes))
        return {};
    if (!decodes)
        return decodedNow(source, bytes);
    decodes->start(source.group, source.name, bytes, fileType(source));
    return {};
}

std::optional<PictureSize> texturePictureSize(const QString& textureName)
{
    const TextureSource source = resolveTextureName(textureName);
    if (!groupServes(source))
        return std::nullopt;
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    return texturePictureSize(groups.openResource(source.name, source.group, nullptr, false), fileType(source));
}

void forgetEmbeddedTextures()
{
    if (TextureDecodes* decodes = TextureDecodes::installed())
        decodes->forgetRefused();
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    if (!textures)
        return;
    std::vector<Ogre::ResourcePtr> embedded;
    for (auto it = textures->getResourceIterator(); it.hasMoreElements(); it.moveNext()) {
        if (it.peekNextValue()->getGroup() == kEmbedTextureGroup)
            embedded.push_back(it.peekNextValue());
    }
    for (const Ogre::ResourcePtr& texture : embedded)
        textures->remove(texture);
}

bool engineTextureDecoding(const QString& textureName)
{
    // Asked for every material an object binds: nothing to resolve while nothing decodes.
    const TextureDecodes* decodes = TextureDecodes::installed();
    if (!decodes || !decodes->anyUnderWay())
        return false;
    const TextureSource source = resolveTextureName(textureName);
    return !source.isNone() && source.group == kEmbedTextureGroup && decodes->isDecoding(source.name);
}

Ogre::TexturePtr loadDiffuseTexture(const RenderMaterial& material)
{
    return loadEngineTexture(material.diffuse());
}

Ogre::TexturePtr loadNormalTexture(const RenderMaterial& material)
{
    return loadEngineTexture(material.normalMap());
}

namespace {

// The first `count` floats of a named constant, or null when the parameters lack it or it
// is smaller (stock engine parameters throw on an absent name, so look before reading).
const float* namedFloats(const Ogre::GpuProgramParametersSharedPtr& params, const char* name, size_t count)
{
    if (!params)
        return nullptr;
    const Ogre::GpuConstantDefinition* definition = params->_findNamedConstantDefinition(name, false);
    if (!definition || !definition->isFloat() || definition->elementSize * definition->arraySize < count)
        return nullptr;
    return params->getFloatPointer(definition->physicalIndex);
}

std::optional<QString> unitTexture(const Ogre::Pass* pass, const char* unitName)
{
    const Ogre::TextureUnitState* unit = pass->getTextureUnitState(unitName);
    if (!unit || unit->getTextureName().empty())
        return std::nullopt;
    return QString::fromLatin1(kInnerTexturePrefix) + QString::fromLocal8Bit(unit->getTextureName().c_str());
}

} // namespace

EngineMaterialValues engineMaterialValues(const Ogre::MaterialPtr& material)
{
    EngineMaterialValues values;
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return values;
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);

    if (pass->hasVertexProgram()) {
        const Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
        if (const float* c = namedFloats(params, "materialColour", 4))
            values.color = toQColor(Ogre::ColourValue(c[0], c[1], c[2], c[3]));
        if (const float* uv = namedFloats(params, "uvScale", 2))
            values.uvScale = Vector2(uv[0], uv[1]);
    }
    if (pass->hasFragmentProgram()) {
        const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
        if (const float* roughness = namedFloats(params, "roughness", 1))
            values.roughness = *roughness;
        if (const float* matellic = namedFloats(params, "matellic", 1))
            values.matellic = *matellic;
    }
    values.diffuse = unitTexture(pass, "diffuse");
    values.normalMap = unitTexture(pass, "normal_map");
    return values;
}

void readFromEngineMaterial(RenderMaterial& material, const Ogre::MaterialPtr& engineMaterial)
{
    material.applyEngineValues(engineMaterialValues(engineMaterial));
}
