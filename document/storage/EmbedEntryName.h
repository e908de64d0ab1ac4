#pragma once

#include <QString>

// Whether an archive entry name is one of a design's embedded files: "embed/", the 32
// lower-case hexadecimal digits of the file's MD5 digest, a dot and a short alphanumeric
// extension. Entry names come from files of unknown origin; only names of this shape may
// become embedded files, and no entry name ever becomes a file path.
bool isValidEmbedEntryName(const QString& entryName);
