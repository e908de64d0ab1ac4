/*
 * Turns the reader's refusal of a design file into the limit that file passed.
 */
#include "document/home/DesignLimit.h"

#include "document/home/DesignFile.h"

DesignLimit designLimitOf(const DesignFile& file)
{
    // Without a default, compilers can warn here when a new Refusal is left unmapped.
    switch (file.refusal()) {
    case DesignFile::Refusal::None: return DesignLimit::None;
    case DesignFile::Refusal::TooManyEntities: return DesignLimit::Entities;
    case DesignFile::Refusal::HoldsTooMuch: return DesignLimit::Holdings;
    case DesignFile::Refusal::EmbeddedTooLarge: return DesignLimit::Embedded;
    case DesignFile::Refusal::PicturesTooLarge: return DesignLimit::Pictures;
    case DesignFile::Refusal::TextTooLarge: return DesignLimit::Document;
    // Neither names a limit, yet None would pass the file off as readable.
    case DesignFile::Refusal::Unreadable:
    case DesignFile::Refusal::OutOfMemory: break;
    }
    return DesignLimit::Unreadable;
}
