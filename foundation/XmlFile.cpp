#include "foundation/XmlFile.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

void XmlDocument::clear()
{
    doc.clear();
    text.clear();
}

bool parseXmlBytes(const QByteArray& bytes, XmlDocument& document, const char* source)
{
    document.clear();
    document.text.assign(bytes.begin(), bytes.end());
    document.text.push_back('\0');
    try {
        document.doc.parse<kXmlParseFlags>(document.text.data());
    } catch (const rapidxml::parse_error& e) {
        const long offset = e.where<char>() - document.text.data();
        writeLog("XML parse error in %s at byte %ld: %s", source, offset, e.what());
        document.clear();
        return false;
    }
    return true;
}

bool parseXmlFile(const std::string& path, XmlDocument& document)
{
    const QByteArray bytes = readFileBytes(QString::fromLocal8Bit(path.c_str()));
    if (bytes.isEmpty()) {
        document.clear();
        return false;
    }
    return parseXmlBytes(bytes, document, path.c_str());
}
