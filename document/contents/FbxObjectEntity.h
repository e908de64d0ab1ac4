#pragma once

#include "foundation/EntityBase.h"

#include <OgreVector.h>
#include <QByteArray>
#include <QString>
#include <rapidxml.hpp>
#include <vector>

// One placed part of a custom model imported from an FBX file: the ".mesh" file it shows
// and where it stands in the model. A custom model is a part list (an XML document whose
// root holds one "FbxObjectEntity" element per part) plus the mesh files, all embedded in
// the design; several parts may name the same mesh file.
class FbxObjectEntity : public EntityBase {
public:
    REFLECTED_CLASS(FbxObjectEntity, 26)
    static void declareFields(ClassDefinitionBase& definition);

    QString getRefMesh() const { return m_refMesh; }
    Ogre::Vector3 pos() const { return m_pos; }
    Ogre::Vector3 rotate() const { return m_rotate; }
    Ogre::Vector3 scale() const { return m_scale; }
    QString objectName() const { return m_objectName; }

    // No notification: parts are filled by the import before anyone observes them.
    void setRefMesh(const QString& name) { m_refMesh = name; }
    void setPlacement(const Ogre::Vector3& pos, const Ogre::Vector3& rotate, const Ogre::Vector3& scale);
    void setObjectName(const QString& name) { m_objectName = name; }

private:
    QString m_refMesh;
    // Metres; the node's rotation angles in degrees; its scaling.
    Ogre::Vector3 m_pos = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_rotate = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    QString m_objectName;
};

// Extensions of the embedded files of a custom model: its part list and its meshes. Both
// are named by the MD5 of their bytes (embedFileName), so the same bytes always get the
// same name and importing a model again adds no file.
extern const char* const kPartListExtension;
extern const char* const kMeshExtension;

// Appends, in document order, one new part per child of element named "FbxObjectEntity",
// loaded from it; other children are skipped. The caller destroys the parts.
void loadFbxObjectEntities(std::vector<FbxObjectEntity*>& parts, rapidxml::xml_node<>* element);

// The text of a part list: root "entities" holding every part's element in order, printed
// with the XML library's default printer and no declaration. It is well-formed XML whatever
// the names hold: characters XML 1.0 cannot hold are left out of them.
QByteArray partListBytes(const std::vector<FbxObjectEntity*>& parts);

// The name under which mesh bytes are embedded: the MD5 of the bytes, then ".mesh".
QString meshFileName(const QByteArray& meshBytes);

// Destroys every part of the list and empties it.
void destroyParts(std::vector<FbxObjectEntity*>& parts);
