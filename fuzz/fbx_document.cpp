// The FBX reader on arbitrary bytes, binary or text, and the scene it builds: it must read or
// refuse within its limits, never crash; what it reads is finite.
#include "exchange/fbx/FbxScene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool finite(const std::array<double, 3>& values)
{
    return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fbx::Scene scene;
    try {
        fbx::buildScene(fbx::readDocument(reinterpret_cast<const char*>(data), size, {}), scene);
    } catch (const fbx::FormatError&) {
        return 0;
    }
    for (const fbx::Node& node : scene.rootChildren())
        if (!finite(node.translation) || !finite(node.rotation) || !finite(node.scaling))
            std::abort();
    for (const auto& mesh : scene.meshes()) {
        std::size_t corners = 0;
        for (std::size_t polygon = 0; polygon < mesh->polygonCount(); ++polygon)
            corners += mesh->polygonSize(polygon);
        if (corners != mesh->polygonVertices->size())
            std::abort();
        for (double value : *mesh->controlPoints)
            if (!std::isfinite(value))
                std::abort();
    }
    return 0;
}
