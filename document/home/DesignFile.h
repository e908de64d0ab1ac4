#pragma once

#include "document/storage/ZipArchive.h"
#include "foundation/XmlFile.h"

#include <QString>

// A ".homx" file read into memory and checked to be a design this program can read, before
// any document takes it: opening refuses a damaged file while the open design is still whole.
// Neither copyable nor movable (the parsed text points into itself).
class DesignFile {
public:
    // The entry that describes the document.
    static constexpr const char* kMainEntry = "main.xml";
    // The section of "main.xml" whose elements are the design's entities.
    static constexpr const char* kEntitiesSection = "entities";

    // Reads the zip archive and parses its "main.xml"; why a file is no readable design goes
    // to the log.
    explicit DesignFile(const QString& path);
    DesignFile(const DesignFile&) = delete;
    DesignFile& operator=(const DesignFile&) = delete;

    bool isReadable() const { return m_readable; }
    // The root element of "main.xml", with the entities section empty; null when the file
    // is not readable.
    rapidxml::xml_node<>* root() const { return m_readable ? m_xml.root() : nullptr; }
    // The entities, each parsed when asked for (see XmlPartedDocument).
    XmlPartedDocument& entities() { return m_xml; }
    // The archive's other entries (the embedded files); "main.xml" has been taken out.
    ZipArchive& archive() { return m_archive; }

private:
    ZipArchive m_archive;
    XmlPartedDocument m_xml;
    bool m_readable = false;
};
