#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ClassDefinitionBase;

// Every field name the sources below `root` pass as a literal to a call that takes one
// (setScalarField ("thickness", ...), findField ("title"), markGeometryField, emitFieldChanged,
// record (wall, "offset"), recordWrite, PropertyModifyCommand), checked against the class of
// what the call is made on: the receiver's declared class, the class of the member function
// the call stands in, or the class before ::staticClassDefinition(). `folders` are the folders
// read below `root`; `definitionOf` gives the reflected definition of a class name, or null.
// Each finding names the file and line, the call and the name, and what is wrong.
std::vector<std::string> checkFieldNameUses(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                            const ClassDefinitionBase* (*definitionOf)(const std::string& className));
