#pragma once

#include <string>

// A node name fit for file and engine names: every ":" and then every " " becomes "_".
std::string sanitizeFbxNodeName(std::string name);
