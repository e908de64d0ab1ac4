#pragma once

#include <vector>

// Which product folder may use which. This file is the one place that says so: a new
// subsystem adds its line to kLayers, a header or library that some layers must not touch
// adds a line to kForbiddenIncludes or kLinkedComponents. The build reads kLayers too
// (cmake/Subsystem.cmake): each subsystem's library links exactly the layers its line names,
// so keep each line on one line of text.

struct Layer {
    const char* folder;
    // The layers its files include, and so its library links: each one named is included
    // somewhere in the folder, and the folder includes no other layer than these and itself.
    std::vector<const char*> beneath;
};

// Lowest first; every name in `beneath` stands on an earlier line. Folders that do not
// exist yet are simply not read.
inline const std::vector<Layer> kLayers = {
    {"foundation", {}},
    {"platform", {"foundation"}},
    {"document", {"foundation"}},
    {"plan2d", {"document", "foundation"}},
    {"render", {"document", "platform", "foundation"}},
    {"scene3d", {"render", "document", "platform", "foundation"}},
    {"exchange", {"render", "document", "foundation"}}, // FBX import builds engine meshes
    {"widgets", {"foundation"}},
    {"web", {"widgets", "document", "platform", "foundation"}},
    {"ui", {"web", "widgets", "exchange", "scene3d", "render", "plan2d", "document", "foundation"}},
    {"app", {"ui", "web", "widgets", "exchange", "scene3d", "render", "plan2d", "platform", "document", "foundation"}},
};

// The layer that brings the engine. Those that neither are it nor stand on it know the
// engine only by its math: what they may include of it, and the engine names they may use.
inline const char* const kEngineLayer = "render";
inline const char* const kEngineOnlyAbove =
    "beneath render/ the engine is known by its math value types only; its materials, textures, "
    "managers, scenes and overlays are made in render/ and above from the document's data";
inline const char* const kEngineValueHeaders =
    R"(Ogre(Prerequisites|Vector[234]?|Quaternion|Matrix[34]|ColourValue|Plane|AxisAlignedBox|Ray|Sphere|Math)\.h)";
inline const char* const kEngineValueTypes =
    R"(Vector[234]?|Quaternion|Matrix[34]|Affine3|ColourValue|Plane|AxisAlignedBox|Ray|Sphere|Radian|Degree|Math|Real)";

struct ForbiddenInclude {
    // The rule holds in every layer that is not this one and does not stand on it; null:
    // in every layer.
    const char* onlyBeneath;
    const char* header; // the included path, as a whole-match pattern
    const char* unless; // a whole-match pattern of allowed exceptions, or null
    const char* why;
};

inline const std::vector<ForbiddenInclude> kForbiddenIncludes = {
    {kEngineLayer, "Ogre.*", kEngineValueHeaders, kEngineOnlyAbove},
    {nullptr, "assimp/.*", nullptr, "assimp is the tests' reference reader of FBX files, never part of the product"},
};

struct LinkedComponent {
    const char* library; // a linked library name, as a whole-match pattern
    const char* headers; // a layer links it only if its own files include one of these
};

inline const std::vector<LinkedComponent> kLinkedComponents = {
    {"PkgConfig::OGRE_OVERLAY", R"((Overlay/)?Ogre(Overlay\w*|\w*OverlayElement|UTFString|Font\w*|ImGuiOverlay)\.h)"},
    {".*assimp.*", "assimp/.*"},
};
