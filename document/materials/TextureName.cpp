#include "document/materials/TextureName.h"

#include "foundation/Conversions.h"

const char* const kInnerTexturePrefix = "inner:";
const char* const kEmbedTexturePrefix = "embed:";
const char* const kInnerTextureGroup = "General";
const char* const kEmbedTextureGroup = "DocEmbed";

TextureSource resolveTextureName(const QString& textureName)
{
    for (const auto& [prefix, group] : {std::pair{kInnerTexturePrefix, kInnerTextureGroup},
                                        std::pair{kEmbedTexturePrefix, kEmbedTextureGroup}}) {
        const QLatin1String p(prefix);
        if (textureName.startsWith(p)) {
            const std::string name = toLocal8String(textureName.mid(p.size()));
            return name.empty() ? TextureSource{} : TextureSource{group, name};
        }
    }
    return {};
}
