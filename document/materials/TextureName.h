#pragma once

#include <QString>
#include <string>

// Where the engine finds the texture a material names: "inner:<path>" is an image shipped
// with the program (resource group "General"), "embed:<name>" an image embedded in the
// design (resource group "DocEmbed"). Any other text, and a prefix with nothing after it,
// names no texture. Prefixes are case-sensitive.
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
