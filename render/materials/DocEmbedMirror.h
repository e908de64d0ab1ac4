#pragma once

#include "document/storage/EmbedFileMirror.h"

namespace Ogre {
class MemoryArchive;
}

// Mirrors the design's embedded files into the memory archive "DocEmbed", from which the
// engine loads "embed:" textures and embedded meshes by name. It starts with the files the
// design already has; while it lives it is the installed embedded-file mirror.
//
// Needs the engine root and a registered MemoryArchiveFactory. The archive is created on first
// use, so files mirrored before the engine registers the location "DocEmbed" (archive type
// "Memory", resource group "DocEmbed") are indexed when it does; files mirrored after that
// are indexed at once.
class DocEmbedMirror : public IEmbedFileMirror
{
public:
    static const char* const ArchiveName;
    static const char* const GroupName;

    DocEmbedMirror();
    ~DocEmbedMirror() override;
    DocEmbedMirror(const DocEmbedMirror&) = delete;
    DocEmbedMirror& operator=(const DocEmbedMirror&) = delete;

    void appendFiles(const std::vector<File>& files) override;
    void clear() override;

private:
    Ogre::MemoryArchive* archive() const;
    void indexAgain();
};
