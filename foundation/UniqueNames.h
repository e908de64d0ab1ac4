#pragma once

#include <string>

// Names for engine resources (meshes, materials, scene nodes, textures): a prefix plus one
// of these.

// A new uuid in its text form with braces (38 characters).
std::string newUuidString();
// The decimal text of a process-wide counter, then counts on: "0", "1", ...; any thread.
std::string nextUniqueName();
