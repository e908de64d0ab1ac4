#pragma once

#include <string>
#include <vector>

// Writes the field attributes the generic property editor reads ("p_title", "p_visible",
// "p_min", "p_max", "p_unit", "p_implement") onto the registered class definitions: saveId
// and zOffset hidden everywhere, then the table of titled, limited and hidden fields of the
// editable classes. Classes and fields that are not registered are passed over; the names
// passed over are returned ("HomeWall" or "HomeWall.thickness").
std::vector<std::string> writePropertyMetadata();
