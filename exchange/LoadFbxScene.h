#pragma once

#include "exchange/fbx/FbxElement.h"

#include <QString>

namespace fbx {
class Scene;
}

// Reads an FBX 7.x file (binary or ASCII) into the scene. On failure it logs the reason and
// returns false; the scene is then of no use.
bool loadFbxScene(const QString& path, fbx::Scene& scene, const fbx::ReadLimits& limits = {});
