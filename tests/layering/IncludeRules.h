#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Checks a source tree against LayerTable.h. Each finding is one line that names what breaks
// the table: the file and line, or the layer, and the rule.

// Every #include of the product folders below `root`, and every engine name used beneath
// render/: a layer includes only itself and the layers its line names.
std::vector<std::string> checkIncludes(const std::filesystem::path& root);

// Every layer its line names is included by some file of the layer's folder, for the folders
// that exist below `root`.
std::vector<std::string> checkDeclaredLinksUsed(const std::filesystem::path& root);

// `links`: each layer's linked libraries. The layers among them are exactly those its line
// names, and a layer that links a component of kLinkedComponents includes one of its headers.
std::vector<std::string> checkLinks(const std::filesystem::path& root,
                                    const std::map<std::string, std::vector<std::string>>& links);

// Faults of the table itself: a name in `beneath` that is no earlier layer, a subsystem of
// `subsystems` that has no line, and a line that is no subsystem.
std::vector<std::string> checkTable(const std::vector<std::string>& subsystems);
