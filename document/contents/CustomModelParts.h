#pragma once

#include <OgreVector.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A custom model's part list as read from the design's embedded file. Objects, lamps and their
// 3D objects that show one model share one reading of it: the file is parsed again only once
// every holder has let the last reading go, or when the bytes under its name are others.
class CustomModelParts
{
public:
    // One placed part (FbxObjectEntity's fields).
    struct Part {
        QString mesh;
        Ogre::Vector3 pos;
        Ogre::Vector3 rotate;
        Ogre::Vector3 scale;
        QString objectName;
    };

    CustomModelParts(const CustomModelParts&) = delete;
    CustomModelParts& operator=(const CustomModelParts&) = delete;

    const std::vector<Part>& parts() const { return m_parts; }
    // The mesh files the parts name, each once, in order of first use.
    const QStringList& meshes() const { return m_meshes; }

    // The parts of the design's embedded part list of that name; null when the design holds no
    // such file or it is no readable part list (the parser logs why).
    static std::shared_ptr<const CustomModelParts> read(const QString& name);

private:
    CustomModelParts() = default;

    // The bytes read, shared with the embedded file: while they are its bytes, so are the parts.
    QByteArray m_bytes;
    std::vector<Part> m_parts;
    QStringList m_meshes;
};
