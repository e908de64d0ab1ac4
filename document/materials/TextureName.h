#pragma once

#include <QString>
#include <string>

// Where the engine finds the texture a material names: "inner:<path>" is an image shipped
// with the program (resource group "General"), "embed:<name>" an image embedded in the
// design (resource group "DocEmbed"). Any other text, a prefix with nothing after it, and an
// "inner:" path that does not stay below the program's folders (one that begins with "/",
// holds a drive, a backslash, a control character or a ".." step) names no texture.
// Prefixes are case-sensitive.
struct TextureSource {
    std::string group;
    std::string name;

    bool isNone() const { return name.empty(); }
};

TextureSource resolveTextureName(const QString& textureName);

extern const char* const kInnerTexturePrefix;
extern const char* const kEmbedTexturePrefix;
extern const char* const kInnerTextureGroup;
extern const char* const kEmbedTextureGroup;
