#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Checks a source tree against LayerTable.h. Each finding is one line that names the file,
// the line, what it uses and the rule it breaks.

// Every #include of the product folders below `root`, and every engine name used beneath
// render/.
std::vector<std::string> checkIncludes(const std::filesystem::path& root);

// `links`: each layer's linked libraries. A layer that links a component of
// kLinkedComponents without including one of its headers is named.
std::vector<std::string> checkLinks(const std::filesystem::path& root,
                                    const std::map<std::string, std::vector<std::string>>& links);

// Faults of the table itself: a name in `beneath` that is no earlier layer, and every
// subsystem of `subsystems` that has no line.
std::vector<std::string> checkTable(const std::vector<std::string>& subsystems);
