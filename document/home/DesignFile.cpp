#include "document/home/DesignFile.h"

#include "document/storage/EmbedFile.h"
#include "foundation/Log.h"

#include <cstring>

namespace {

// Every saved "main.xml" starts with the root's start tag; other texts are not designs
// this program can read.
const char* const kMainXmlStart = "<Home";
// A design of 16,000 entities writes about 24 MB of text; more than this is no design of
// ours, and parsing it would cost several times its size.
constexpr qint64 kMaxMainXmlSize = qint64(64) * 1024 * 1024;
// What "main.xml" may hold beside its entities (the layers, the environment and the drawings
// of the embedded symbols), whose tree is built whole. A symbol's drawing of a few thousand
// lines and arcs is as many elements of four or five attributes: these hold dozens of
// detailed ones, in a tree of at most about 20 MB and attributes of about 56 MB.
XmlLimits outlineLimits()
{
    XmlLimits limits;
    limits.maxElements = 200000;
    limits.maxAttributes = 1000000;
    return limits;
}
// Where a wall keeps its doors and windows, the other place entities are made.
const char* const kAttachments = "attachments";

ZipLimits designLimits()
{
    ZipLimits limits;
    limits.maxSizeByName.insert(QString::fromLatin1(DesignFile::kMainEntry), kMaxMainXmlSize);
    limits.groupPrefix = QString::fromLatin1(EmbedFileManager::kEntryPrefix);
    limits.maxGroupSize = EmbedFileManager::kMaxTotalBytes;
    return limits;
}

// The entities the part makes: itself and the elements of its first "attachments" element.
// The part's names are not cut off by a NUL.
std::size_t entitiesOf(const rapidxml::xml_node<>& part)
{
    std::size_t count = 1;
    const rapidxml::xml_node<>* attachments = part.first_node(kAttachments, std::strlen(kAttachments));
    for (const rapidxml::xml_node<>* child = attachments ? attachments->first_node() : nullptr; child;
         child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            ++count;
    }
    return count;
}

} // namespace

DesignFile::DesignFile(const QString& path) : m_archive(path, designLimits())
{
    const QByteArray localPath = path.toLocal8Bit();
    if (!m_archive.errorString().isEmpty()) {
        writeLog("design file: %s not read: %s", localPath.constData(), m_archive.errorString().toLocal8Bit().constData());
        if (m_archive.groupTooLarge())
            m_refusal = Refusal::EmbeddedTooLarge;
        return;
    }
    // Taken, not shared: the text is parsed in place, and a design's text is large.
    QByteArray mainXml = m_archive.takeEntryData(QString::fromLatin1(kMainEntry));
    if (!mainXml.startsWith(kMainXmlStart)) {
        writeLog("design file: %s not read: no readable \"%s\"", localPath.constData(), kMainEntry);
        return;
    }
    // Counted while each entity's text is checked, before any is made: the count stops the
    // check as soon as it passes the bound.
    std::size_t entities = 0;
    const auto countEntities = [&entities](const rapidxml::xml_node<>& part) {
        entities += entitiesOf(part);
        return entities <= kMaxEntities;
    };
    // The entities are read one at a time: a tree of the whole design would take several times
    // its text in fresh memory, which is most of what a first load costs.
    if (!m_xml.parse(std::move(mainXml), kEntitiesSection, kMainEntry, {}, outlineLimits(), countEntities)
        || !m_xml.root()) {
        if (entities > kMaxEntities) {
            writeLog("design file: %s not read: more than %zu entities", localPath.constData(), kMaxEntities);
            m_refusal = Refusal::TooManyEntities;
        } else {
            writeLog("design file: %s not read: \"%s\" is not well-formed", localPath.constData(), kMainEntry);
        }
        return;
    }
    m_refusal = Refusal::None;
}
