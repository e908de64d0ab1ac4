#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target needs of the program around the code it drives.

// A Qt application on the offscreen platform (fonts and painting need one), the program
// directory, and the document's classes and services, made once.
void startFuzzProgram();

// The path of this process's scratch file with the extension.
QString scratchPath(const char* extension);
// The input written to the scratch file with the extension; its path. Readers that take a
// path (the design file, the DXF reader) are fed through it.
QString writeScratchFile(const std::uint8_t* data, std::size_t size, const char* extension);

// A design file (".homx") holding the input as its "main.xml", written to the scratch file
// with that extension; its path.
QString writeScratchDesign(const std::uint8_t* data, std::size_t size);

// What the shell's New does before an Open: an empty document with its defaults, no embedded
// files or symbols; then the program's tick, which runs the calls deferred to it.
void newDesign();
