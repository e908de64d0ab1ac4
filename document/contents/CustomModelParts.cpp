/*
 * Turns an embedded part list into a shared, read-only reading and hands the same one to later
 * callers while it is alive and its bytes are unchanged. A map of weak pointers finds readings by
 * name without keeping them alive; a reading's deleter clears its entry.
 */
#include "document/contents/CustomModelParts.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/storage/EmbedFile.h"
#include "foundation/XmlFile.h"

#include <QHash>
#include <QSet>

namespace {

// The readings alive, by part list name. Never destroyed: a holder may let its reading go as
// the program ends.
QHash<QString, std::weak_ptr<const CustomModelParts>>& readings()
{
    static auto* alive = new QHash<QString, std::weak_ptr<const CustomModelParts>>;
    return *alive;
}

} // namespace

std::shared_ptr<const CustomModelParts> CustomModelParts::read(const QString& name)
{
    const EmbedFile* file = EmbedFileManager::instance().findFile(name);
    if (!file)
        return nullptr;
    // An unknown name yields an empty weak pointer, whose lock() is null, so it falls through to
    // parsing just like an ended reading.
    if (std::shared_ptr<const CustomModelParts> known = readings().value(name).lock()) {
        // The reading keeps its bytes alive: the same data means the same bytes.
        if (known->m_bytes.constData() == file->data.constData() && known->m_bytes.size() == file->data.size())
            return known;
    }
    XmlDocument list;
    if (!parseXmlBytes(file->data, list, name.toUtf8().constData()) || !list.root())
        return nullptr;
    std::vector<FbxObjectEntity*> entities;
    loadFbxObjectEntities(entities, list.root());
    auto* made = new CustomModelParts;
    made->m_bytes = file->data;
    made->m_parts.reserve(entities.size());
    QSet<QString> meshes;
    for (const FbxObjectEntity* part : entities) {
        made->m_parts.push_back({part->getRefMesh(), part->pos(), part->rotate(), part->scale(), part->objectName()});
        // The set answers whether a mesh was seen, the list keeps the order: parts using a, b, a
        // give the meshes a, b.
        if (!meshes.contains(part->getRefMesh())) {
            meshes.insert(part->getRefMesh());
            made->m_meshes.append(part->getRefMesh());
        }
    }
    // The entities served only to parse the XML; their values now live in the parts.
    destroyParts(entities);
    std::shared_ptr<const CustomModelParts> parts(made, [name](const CustomModelParts* ending) {
        auto entry = readings().find(name);
        // If the bytes changed, the name may already lead to a newer reading. That entry has not
        // expired, so it stays when the older reading ends.
        if (entry != readings().end() && entry->expired())
            readings().erase(entry);
        delete ending;
    });
    readings().insert(name, parts);
    return parts;
}
