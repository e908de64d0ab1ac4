#pragma once

#include "document/storage/EmbedFileMirror.h"

#include <QMap>

// Stands in for the engine's copy of the embedded files, installed while it lives: what it
// holds and how many files its calls handled.
struct RecordingMirror : IEmbedFileMirror {
    QMap<QString, QByteArray> files;
    int handled = 0;

    RecordingMirror() { setEmbedFileMirror(this); }
    ~RecordingMirror() override { setEmbedFileMirror(nullptr); }
    RecordingMirror(const RecordingMirror&) = delete;
    RecordingMirror& operator=(const RecordingMirror&) = delete;

    void reserve(std::size_t) override {}
    void appendFile(const QString& name, const QByteArray& bytes) override
    {
        ++handled;
        if (!files.contains(name))
            files.insert(name, bytes);
    }
    void removeFile(const QString& name) override
    {
        ++handled;
        files.remove(name);
    }
    void clear() override
    {
        handled += files.size();
        files.clear();
    }
};
