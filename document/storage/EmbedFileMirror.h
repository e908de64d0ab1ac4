#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Where the embedded files of the design are mirrored for the 3D engine, which loads
// "embed:" textures and embedded meshes by name from its own copy. The engine installs its
// mirror once it can serve them; without one (no engine yet, or tests) the files are simply
// not mirrored. Each call handles one file, in a time that does not grow with how many the
// design holds: a design may hold hundreds of thousands, each mirrored as a unit of the open.
class IEmbedFileMirror
{
public:
    virtual ~IEmbedFileMirror() = default;
    // Makes room for that many files in all: a design's files come one at a time.
    virtual void reserve(std::size_t files) = 0;
    // Adds a file under its embedded name (without "embed/"); a name the mirror holds keeps
    // its file.
    virtual void appendFile(const QString& name, const QByteArray& bytes) = 0;
    // Forgets the file of that name, if it holds one.
    virtual void removeFile(const QString& name) = 0;
    // Forgets every mirrored file.
    virtual void clear() = 0;
};

// Installs the process-wide mirror (not owned; null uninstalls it).
void setEmbedFileMirror(IEmbedFileMirror* mirror);
// The installed mirror, or null.
IEmbedFileMirror* embedFileMirror();
