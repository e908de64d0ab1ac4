#include "document/home/DesignFile.h"

#include "foundation/Log.h"

namespace {

// Every saved "main.xml" starts with the root's start tag; other texts are not designs
// this program can read.
const char* const kMainXmlStart = "<Home";
// A design of 16,000 entities writes about 24 MB of text; more than this is no design of
// ours, and parsing it would cost several times its size.
constexpr qint64 kMaxMainXmlSize = qint64(64) * 1024 * 1024;

ZipLimits designLimits()
{
    ZipLimits limits;
    limits.maxSizeByName.insert(QString::fromLatin1(DesignFile::kMainEntry), kMaxMainXmlSize);
    return limits;
}

} // namespace

DesignFile::DesignFile(const QString& path) : m_archive(path, designLimits())
{
    const QByteArray localPath = path.toLocal8Bit();
    if (!m_archive.errorString().isEmpty()) {
        writeLog("design file: %s not read: %s", localPath.constData(), m_archive.errorString().toLocal8Bit().constData());
        return;
    }
    // Taken, not shared: the text is parsed in place, and a design's text is large.
    QByteArray mainXml = m_archive.takeEntryData(QString::fromLatin1(kMainEntry));
    if (!mainXml.startsWith(kMainXmlStart)) {
        writeLog("design file: %s not read: no readable \"%s\"", localPath.constData(), kMainEntry);
        return;
    }
    // The entities are read one at a time: a tree of the whole design would take several times
    // its text in fresh memory, which is most of what a first load costs.
    if (!m_xml.parse(std::move(mainXml), kEntitiesSection, kMainEntry) || !m_xml.root()) {
        writeLog("design file: %s not read: \"%s\" is not well-formed", localPath.constData(), kMainEntry);
        return;
    }
    m_readable = true;
}
