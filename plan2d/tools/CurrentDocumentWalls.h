#pragma once

#include "foundation/WeakRef.h"

#include <vector>

class HomeWall;

// Every alive, finished wall of the current document, in document order (none without a
// document). Tools keep the list for a gesture, so a wall that ends meanwhile reads as null.
std::vector<WeakRef<HomeWall>> currentDocumentWalls();
