#pragma once

#include <QByteArray>
#include <QString>

// Where the embedded files of the design are mirrored for the 3D engine, which loads
// "embed:" textures and embedded meshes by name from its own copy. The engine installs its
// mirror at start; without one (no engine yet, or tests) the files are simply not mirrored.
class IEmbedFileMirror
{
public:
    virtual ~IEmbedFileMirror() = default;
    // Adds a file under its embedded name (without "embed/"); an equal name is added again.
    virtual void appendFile(const QString& name, const QByteArray& bytes) = 0;
    // Forgets every mirrored file.
    virtual void clear() = 0;
};

// Installs the process-wide mirror (not owned; null uninstalls it).
void setEmbedFileMirror(IEmbedFileMirror* mirror);
// The installed mirror, or null.
IEmbedFileMirror* embedFileMirror();
