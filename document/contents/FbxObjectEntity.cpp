#include "document/contents/FbxObjectEntity.h"

#include "document/storage/EmbedFile.h"
#include "foundation/geometry/DesignRange.h"

// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <iterator>
#include <string>

const char* const kPartListExtension = "metascene";
const char* const kMeshExtension = "mesh";

void FbxObjectEntity::declareFields(ClassDefinitionBase& definition)
{
    definition.addStringField("refMesh", &FbxObjectEntity::m_refMesh);
    definition.addVector3Field("pos", &FbxObjectEntity::m_pos, kMaxDesignMagnitude);
    definition.addVector3Field("rotate", &FbxObjectEntity::m_rotate);
    definition.addVector3Field("scale", &FbxObjectEntity::m_scale, kMaxDesignMagnitude);
    definition.addStringField("objectName", &FbxObjectEntity::m_objectName);
}

void FbxObjectEntity::setPlacement(const Ogre::Vector3& pos, const Ogre::Vector3& rotate, const Ogre::Vector3& scale)
{
    m_pos = pos;
    m_rotate = rotate;
    m_scale = scale;
}

void loadFbxObjectEntities(std::vector<FbxObjectEntity*>& parts, rapidxml::xml_node<>* element)
{
    if (!element)
        return;
    const char* name = FbxObjectEntity::staticClassName();
    for (rapidxml::xml_node<>* child = element->first_node(name); child; child = child->next_sibling(name)) {
        auto* part = new FbxObjectEntity;
        part->loadXml(child);
        parts.push_back(part);
    }
}

namespace {

// The printer writes values as they are given, but XML 1.0 holds no control character but
// tab, line feed and carriage return, and neither U+FFFE nor U+FFFF, while a part's name comes
// from an imported file and may hold any: those are left out. The three it holds become
// character references inside tags, where a reader would otherwise turn them into blanks;
// outside tags they are the printer's indentation. Values never hold a raw '<' or '>', which
// the printer escapes, so the tags are found by those.
std::string wellFormedXml(const std::string& printed)
{
    std::string text;
    text.reserve(printed.size());
    bool inTag = false;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const char c = printed[i];
        if (c == '<' || c == '>') {
            inTag = c == '<';
        } else if (c == '\xEF' && i + 2 < printed.size() && printed[i + 1] == '\xBF'
                   && (printed[i + 2] == '\xBE' || printed[i + 2] == '\xBF')) {
            i += 2;
            continue;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                continue;
            if (inTag) {
                text += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

QByteArray partListBytes(const std::vector<FbxObjectEntity*>& parts)
{
    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* root = document.allocate_node(rapidxml::node_element, "entities");
    document.append_node(root);
    for (FbxObjectEntity* part : parts)
        root->append_node(part->saveXml(document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    return QByteArray::fromStdString(wellFormedXml(text));
}

QString meshFileName(const QByteArray& meshBytes)
{
    return embedFileName(meshBytes, QString::fromLatin1(kMeshExtension));
}

void destroyParts(std::vector<FbxObjectEntity*>& parts)
{
    const std::vector<FbxObjectEntity*> doomed = std::move(parts);
    parts.clear();
    for (FbxObjectEntity* part : doomed)
        part->destroy();
}
