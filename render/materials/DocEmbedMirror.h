#pragma once

#include "document/storage/EmbedFileMirror.h"
#include "foundation/TickSlices.h"

#include <QString>
#include <cstddef>

namespace Ogre {
class MemoryArchive;
}

// Mirrors the design's embedded files into the memory archive "DocEmbed", from which the
// engine loads "embed:" textures and embedded meshes by name, the archive's resource group
// told of each file as it comes and goes (a step of its index, however many the design holds).
//
// Needs the engine root and a registered MemoryArchiveFactory. It mirrors nothing until it
// follows the design (follow), which adds the location "DocEmbed" (archive type "Memory",
// resource group "DocEmbed") while the archive is empty, so that the engine never lists or
// parses a design's files whole. From then on it is the installed embedded-file mirror; the
// files the design held before come a unit at a time across application ticks (TickSlices),
// and one the engine is asked for meanwhile comes at once (bringIn).
class DocEmbedMirror : public IEmbedFileMirror, private TickSlices::Job
{
public:
    static const char* const ArchiveName;
    static const char* const GroupName;

    DocEmbedMirror();
    ~DocEmbedMirror() override;
    DocEmbedMirror(const DocEmbedMirror&) = delete;
    DocEmbedMirror& operator=(const DocEmbedMirror&) = delete;

    // Adds the location, if it is not yet, and becomes the installed mirror; the files the
    // design holds already follow in slices.
    void follow();
    // The design's files held before follow still wait, some of them.
    bool isCatchingUp() const { return isScheduled(); }
    // Mirrors now the design's file of that name, if it still waits: for whoever is about to
    // ask the engine for it.
    static void bringIn(const QString& name);

    void reserve(std::size_t files) override;
    void appendFile(const QString& name, const QByteArray& bytes) override;
    void removeFile(const QString& name) override;
    void clear() override;

private:
    // Mirrors the next file the design held before follow.
    bool doUnit() override;
    Ogre::MemoryArchive* archive() const;
    bool locationAdded() const;
    void indexAgain();

    // Where the files held before follow are walked through, in the design's order.
    std::size_t m_next = 0;
};
