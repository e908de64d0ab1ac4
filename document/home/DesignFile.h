#pragma once

#include "document/storage/ZipArchive.h"
#include "foundation/XmlFile.h"

#include <QString>
#include <cstddef>

// A ".homx" file read into memory and checked to be a design this program can read, before
// any document takes it: opening refuses a damaged or oversized file while the open design is
// still whole. Neither copyable nor movable (the parsed text points into itself).
class DesignFile {
public:
    // The entry that describes the document.
    static constexpr const char* kMainEntry = "main.xml";
    // The section of "main.xml" whose elements are the design's entities.
    static constexpr const char* kEntitiesSection = "entities";
    // The most entities a design may hold: its top-level entities and the doors and windows
    // of its walls, each of which becomes a plan item and a 3D object. Shown in 3D, a design of
    // this many pillars peaks at 1.1 GiB. Furnished rooms (nine entities: four walls, a door,
    // a window, two objects, a floor) take about 600 KB each, so rooms up to this bound would
    // peak at 4.6 GiB; the 64 MiB of "main.xml" end such a design at about 6,400 rooms
    // (3.9 GiB) first.
    static constexpr std::size_t kMaxEntities = 70000;

    // Why a file is no design this program opens.
    enum class Refusal {
        None,
        Unreadable,       // missing, no zip, damaged, no readable "main.xml", not well-formed
        TooManyEntities,  // more than kMaxEntities
        EmbeddedTooLarge, // embedded files beyond EmbedFileManager::kMaxTotalBytes
    };

    // Reads the zip archive and parses its "main.xml"; why a file is no readable design goes
    // to the log.
    explicit DesignFile(const QString& path);
    DesignFile(const DesignFile&) = delete;
    DesignFile& operator=(const DesignFile&) = delete;

    bool isReadable() const { return m_refusal == Refusal::None; }
    Refusal refusal() const { return m_refusal; }
    // The root element of "main.xml", with the entities section empty; null when the file
    // is not readable.
    rapidxml::xml_node<>* root() const { return isReadable() ? m_xml.root() : nullptr; }
    // The entities, each parsed when asked for (see XmlPartedDocument).
    XmlPartedDocument& entities() { return m_xml; }
    // The archive's other entries (the embedded files); "main.xml" has been taken out.
    ZipArchive& archive() { return m_archive; }

private:
    ZipArchive m_archive;
    XmlPartedDocument m_xml;
    Refusal m_refusal = Refusal::Unreadable;
};
