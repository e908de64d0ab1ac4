/*
 * Holds one unowned, process-wide mirror pointer, null until set, without any locking.
 */
#include "document/storage/EmbedFileMirror.h"

namespace {
IEmbedFileMirror* installedMirror = nullptr;
}

void setEmbedFileMirror(IEmbedFileMirror* mirror)
{
    installedMirror = mirror;
}

IEmbedFileMirror* embedFileMirror()
{
    return installedMirror;
}
