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

QByteArray partListBytes(const std::vector<FbxObjectEntity*>& parts)
{
    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* root = document.allocate_node(rapidxml::node_element, "entities");
    document.append_node(root);
    for (FbxObjectEntity* part : parts)
        root->append_node(part->saveXml(document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    return QByteArray::fromStdString(text);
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
