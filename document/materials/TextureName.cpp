#include "document/materials/TextureName.h"

#include "foundation/Conversions.h"

#include <QVector>
#include <algorithm>

const char* const kInnerTexturePrefix = "inner:";
const char* const kEmbedTexturePrefix = "embed:";
const char* const kInnerTextureGroup = "General";
const char* const kEmbedTextureGroup = "DocEmbed";

namespace {

// The engine looks "inner:" names up as paths below the program's folders, and takes a path
// that starts at the root, a drive or climbs out with ".." from wherever it leads.
bool staysBelowTheFolder(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20)
            return false;
    }
    const QVector<QStringRef> segments = path.splitRef(QLatin1Char('/'));
    return std::none_of(segments.begin(), segments.end(),
                        [](const QStringRef& segment) { return segment == QLatin1String(".."); });
}

} // namespace

TextureSource resolveTextureName(const QString& textureName)
{
    for (const auto& [prefix, group] : {std::pair{kInnerTexturePrefix, kInnerTextureGroup},
                                        std::pair{kEmbedTexturePrefix, kEmbedTextureGroup}}) {
        const QLatin1String p(prefix);
        if (textureName.startsWith(p)) {
            const QString rest = textureName.mid(p.size());
            if (prefix == kInnerTexturePrefix && !staysBelowTheFolder(rest))
                return {};
            const std::string name = toLocal8String(rest);
            return name.empty() ? TextureSource{} : TextureSource{group, name};
        }
    }
    return {};
}
