#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Where the embedded files of the design are mirrored for the 3D engine, which loads
// "embed:" textures and embedded meshes by name from its own copy. The engine installs its
// mirror at start; without one (no engine yet, or tests) the files are simply not mirrored.
class IEmbedFileMirror
{
public:
    struct File {
        QString name;
        QByteArray bytes;
    };

    virtual ~IEmbedFileMirror() = default;
    // Adds the files under their embedded names (without "embed/"), all in one step: the
    // engine indexes its copy again at each step, so a design's files come in one. An equal
    // name is added again.
    virtual void appendFiles(const std::vector<File>& files) = 0;
    void appendFile(const QString& name, const QByteArray& bytes) { appendFiles({{name, bytes}}); }
    // Forgets every mirrored file.
    virtual void clear() = 0;
};

// Installs the process-wide mirror (not owned; null uninstalls it).
void setEmbedFileMirror(IEmbedFileMirror* mirror);
// The installed mirror, or null.
IEmbedFileMirror* embedFileMirror();
