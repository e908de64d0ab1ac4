/*
 * Packs an object's custom model into a zip archive, and brings such an archive or an imported
 * model into the design. Packing gathers the part list, its meshes, the materials and their
 * embedded textures from EmbedFileManager, where files go by names made from their bytes. The
 * receiving functions check names, references, room and fit first, and only then store the files,
 * push a CustomModelCommand and call setCustomModel, in that order. A refusal by one of those
 * checks leaves the design as it was.
 */
#include "web/SharedModelPackage.h"

#include "document/contents/CustomModelCommand.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeObject.h"
#include "document/home/CustomModelFit.h"
#include "document/materials/RenderMaterial.h"
#include "document/materials/TextureName.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "foundation/CommandManager.h"
#include "foundation/XmlFile.h"

// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <iterator>
#include <map>
#include <string>

namespace {

// These names are the package format: buildSharedModelPackage writes them and
// applySharedModelPackage looks for them. Changing one, even the spelling of "meshs/", would keep
// existing packages from being read in full.
const QString kPartListEntry = QStringLiteral("metaScene.xml");
const QString kMaterialsEntry = QStringLiteral("materials.xml");
const QString kMeshPrefix = QStringLiteral("meshs/");
const QString kTexturePrefix = QStringLiteral("textures/");
const QString kEmbedScheme = QStringLiteral("embed:");

void setError(QString* error, const QString& text)
{
    // Callers may pass null when they do not want the text.
    if (error)
        *error = text;
}

// The mesh file names of a part list, in order of first use; false when it has no part.
bool meshNames(const QByteArray& partList, QStringList& names)
{
    XmlDocument document;
    if (!parseXmlBytes(partList, document, "custom model part list") || !document.root())
        return false;
    std::vector<FbxObjectEntity*> parts;
    loadFbxObjectEntities(parts, document.root());
    for (const FbxObjectEntity* part : parts) {
        // Parts may share a mesh: parts using A, B and A give the names A and B, so a mesh is
        // packed once.
        if (!names.contains(part->getRefMesh()))
            names.append(part->getRefMesh());
    }
    // Taken before the parts are destroyed, so that the answer does not depend on what
    // destroyParts leaves in the vector.
    const bool any = !parts.empty();
    destroyParts(parts);
    return any;
}

// The embedded file names of the textures in a material list, normal map before diffuse.
QStringList embeddedTextures(const std::vector<QString>& references)
{
    // The order is that of the references passed in. For example "embed:a.png", "wood.jpg",
    // "embed:a.png" give the single name "a.png": a reference without the scheme is no embedded
    // file, and a repeated one is dropped.
    QStringList names;
    for (const QString& reference : references) {
        if (reference.startsWith(kEmbedScheme)) {
            const QString name = reference.mid(kEmbedScheme.size());
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

// Why a model's files are not embedded when they would take the design beyond its bound.
QString noRoomText()
{
    return QStringLiteral("设计中嵌入的文件合计不能超过 %1 MB，放不下这个模型")
        .arg(EmbedFileManager::kMaxTotalBytes / (1024 * 1024));
}

void setFlag(bool* flag, bool value)
{
    if (flag)
        *flag = value;
}

// Whether the object may show the model of that part list, its files those given or the
// design's own.
bool fits(const HomeObject* object, const QString& partList, const std::map<QString, QByteArray>& given)
{
    // The files of a new model are not stored yet when this is asked, so the lookup tries the
    // given ones first and then the design's. A name found in neither yields empty bytes.
    return customModelFits(object->className(), partList, [&given](const QString& name) {
        const auto file = given.find(name);
        if (file != given.end())
            return file->second;
        const EmbedFile* embedded = EmbedFileManager::instance().findFile(name);
        return embedded ? embedded->data : QByteArray();
    });
}

bool isStorableExtension(const QString& extension)
{
    // One to 16 ASCII letters or digits: "png" passes, while an empty extension or one with a dot
    // or a path separator does not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return pattern.match(extension).hasMatch();
}

} // namespace

qint64 maxSharedPackageBytes()
{
    // Taken from the archive limits' default, so that the download bound follows when that limit
    // changes.
    return ZipLimits().maxTotalSize;
}

bool storeImportedModel(HomeObject* object, const QByteArray& partList, const std::vector<ModelMeshFile>& meshFiles,
                        QString* error, bool* noRoom)
{
    // Checked first, so that a refusal stores nothing.
    for (const ModelMeshFile& mesh : meshFiles) {
        // Each pair holds a name and its bytes. The part list refers to meshes by name, while
        // addFile below is given only bytes and extension, so a mesh with any other name would not
        // be found again.
        if (embedFileName(mesh.second, kMeshExtension) != mesh.first) {
            setError(error, QStringLiteral("mesh file %1 is not named by its bytes").arg(mesh.first));
            return false;
        }
    }
    EmbedFileManager& files = EmbedFileManager::instance();
    // Adds up the part list and the meshes: 2,000 bytes with meshes of 50,000 and 30,000 ask for
    // room for 82,000.
    qint64 bytes = partList.size();
    const QString listName = embedFileName(partList, kPartListExtension);
    std::map<QString, QByteArray> modelFiles{{listName, partList}};
    for (const ModelMeshFile& mesh : meshFiles) {
        bytes += mesh.second.size();
        modelFiles.emplace(mesh.first, mesh.second);
    }
    if (!files.hasRoomFor(bytes) || !fits(object, listName, modelFiles)) {
        // Two refusals meet here, and asking for room again tells them apart: with room left, it
        // was the fit that failed. noRoom is set for both, which tells the caller that the text
        // can be shown to the user.
        setError(error, files.hasRoomFor(bytes) ? customModelTooLargeText() : noRoomText());
        setFlag(noRoom, true);
        return false;
    }
    const QString name = files.addFile(partList, kPartListExtension);
    if (name.isEmpty()) {
        setError(error, QStringLiteral("the part list cannot be stored"));
        return false;
    }
    for (const ModelMeshFile& mesh : meshFiles) {
        if (files.addFile(mesh.second, kMeshExtension).isEmpty()) {
            setError(error, QStringLiteral("mesh file %1 cannot be stored").arg(mesh.first));
            return false;
        }
    }
    // The command has to be made while the object still has its former model; after setCustomModel
    // it would be given the new one. Without a command service the model is set all the same.
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CustomModelCommand(object));
    // An import brings no materials, hence the null; applySharedModelPackage passes a list here.
    object->setCustomModel(name, nullptr);
    return true;
}

QByteArray materialListBytes(const HomeObject* object)
{
    // The document owns the memory of its nodes, so it must live until print has written them into
    // text.
    rapidxml::xml_document<> document;
    document.append_node(RenderMaterial::saveList(object->getMaterials(), document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    return QByteArray::fromStdString(text);
}

// An empty result means failure. shareCustomModel shows these error texts to the user unchanged,
// whereas most of those from applySharedModelPackage only reach the log.
QByteArray buildSharedModelPackage(const HomeObject* object, QString* error)
{
    if (object->customModel().isEmpty()) {
        setError(error, QStringLiteral("系统默认的模型资源不能分享"));
        return QByteArray();
    }
    const EmbedFileManager& files = EmbedFileManager::instance();
    const EmbedFile* partList = files.findFile(object->customModel());
    QStringList meshes;
    if (!partList || !meshNames(partList->data, meshes)) {
        setError(error, QStringLiteral("模型的部件列表缺失或已损坏，不能分享"));
        return QByteArray();
    }
    ZipArchive archive;
    // The part list travels under a fixed name; the receiver makes its stored name anew from the
    // bytes.
    archive.addEntry(kPartListEntry, partList->data);
    for (const QString& mesh : meshes) {
        const EmbedFile* file = files.findFile(mesh);
        if (!file) {
            setError(error, QStringLiteral("模型缺少网格文件%1，不能分享").arg(mesh));
            return QByteArray();
        }
        // The mesh keeps its stored name behind the prefix, which lets the receiver check it
        // against the bytes.
        archive.addEntry(kMeshPrefix + mesh, file->data);
    }
    archive.addEntry(kMaterialsEntry, materialListBytes(object));
    std::vector<QString> references;
    // Normal map before diffuse for each material; this sets the order of the texture entries.
    for (const RenderMaterial* material : object->getMaterials()) {
        references.push_back(material->normalMap());
        references.push_back(material->diffuse());
    }
    // Only embedded textures are packed. Other references travel just as names inside the
    // materials entry, and the receiver must be able to resolve them.
    for (const QString& texture : embeddedTextures(references)) {
        const EmbedFile* file = files.findFile(texture);
        if (!file) {
            setError(error, QStringLiteral("模型缺少贴图文件%1，不能分享").arg(texture));
            return QByteArray();
        }
        archive.addEntry(kTexturePrefix + texture, file->data);
    }
    const QByteArray zip = archive.toData();
    if (zip.isEmpty())
        setError(error, QStringLiteral("模型包无法生成"));
    return zip;
}

bool applySharedModelPackage(HomeObject* object, const QByteArray& zipBytes, QString* error, bool* noRoom)
{
    const ZipArchive archive = ZipArchive::fromData(zipBytes);
    if (archive.entries().empty()) {
        // An archive without entries may have been read without an error, in which case it has no
        // text of its own.
        setError(error, archive.errorString().isEmpty() ? QStringLiteral("empty archive") : archive.errorString());
        return false;
    }
    QByteArray partList;
    QByteArray materialsXml;
    bool hasPartList = false;
    // name -> (bytes, extension); later entries of one name replace earlier ones.
    std::map<QString, std::pair<QByteArray, QString>> packed;
    for (const ZipEntry& entry : archive.entries()) {
        QString name;
        QString extension;
        if (entry.name == kPartListEntry) {
            partList = entry.data;
            hasPartList = true;
            continue;
        } else if (entry.name == kMaterialsEntry) {
            materialsXml = entry.data;
            continue;
        } else if (entry.name.startsWith(kMeshPrefix)) {
            name = entry.name.mid(kMeshPrefix.size());
            // Meshes have one fixed extension, so it is not taken from the entry's name as it is
            // for textures.
            extension = QString::fromLatin1(kMeshExtension);
        } else if (entry.name.startsWith(kTexturePrefix)) {
            name = entry.name.mid(kTexturePrefix.size());
            extension = QFileInfo(entry.name).suffix();
        } else {
            // Entries with other names are ignored and do not make the package fail.
            continue;
        }
        // The name is made again from the bytes and compared, so content that does not belong to
        // its name is refused. The extension is tested first, because for a texture it comes from
        // the package.
        if (!isStorableExtension(extension) || embedFileName(entry.data, extension) != name) {
            setError(error, QStringLiteral("entry %1 is not named by its bytes").arg(entry.name));
            return false;
        }
        packed[name] = {entry.data, extension};
    }
    QStringList meshes;
    if (!hasPartList || !meshNames(partList, meshes)) {
        setError(error, QStringLiteral("no part list with parts"));
        return false;
    }
    const EmbedFileManager& files = EmbedFileManager::instance();
    // A file the package lacks is accepted when the design already holds one of that name: names
    // are made from the bytes, so it stands for the same content.
    const auto available = [&packed, &files](const QString& name) {
        return packed.count(name) > 0 || files.findFile(name);
    };
    for (const QString& mesh : meshes) {
        if (!available(mesh)) {
            setError(error, QStringLiteral("mesh %1 is missing").arg(mesh));
            return false;
        }
    }
    // Declared outside the block because the materials are read from it again after the files are
    // stored. Without a materials entry it has no root, and the checks on textures are passed
    // over.
    XmlDocument materialsDocument;
    if (!materialsXml.isEmpty()) {
        if (!parseXmlBytes(materialsXml, materialsDocument, "shared model materials") || !materialsDocument.root()) {
            setError(error, QStringLiteral("materials.xml is not readable"));
            return false;
        }
        std::vector<QString> references;
        for (auto* element = materialsDocument.root()->first_node("RenderMaterial"); element;
             element = element->next_sibling("RenderMaterial")) {
            for (const char* field : {"normalMap", "diffuse"}) {
                // The length is passed along because a rapidxml value need not end in a zero byte.
                if (auto* attribute = element->first_attribute(field))
                    references.push_back(QString::fromUtf8(attribute->value(), int(attribute->value_size())));
            }
        }
        // A package may name only its own textures and the program's library, never a file of the
        // receiver's machine.
        for (const QString& reference : references) {
            // An empty reference means that the material has no such texture, and it passes.
            if (!reference.isEmpty() && resolveTextureName(reference).isNone()) {
                setError(error, QStringLiteral("texture %1 is neither in the package nor in the library").arg(reference));
                return false;
            }
        }
        for (const QString& texture : embeddedTextures(references)) {
            if (!available(texture)) {
                setError(error, QStringLiteral("texture %1 is missing").arg(texture));
                return false;
            }
        }
    }
    EmbedFileManager& store = EmbedFileManager::instance();
    qint64 bytes = partList.size();
    const QString listName = embedFileName(partList, kPartListExtension);
    std::map<QString, QByteArray> modelFiles{{listName, partList}};
    // Unlike an imported model, a package counts its textures as well as its meshes.
    for (const auto& entry : packed) {
        bytes += entry.second.first.size();
        modelFiles.emplace(entry.first, entry.second.first);
    }
    if (!store.hasRoomFor(bytes) || !fits(object, listName, modelFiles)) {
        // Chooses between the two texts as storeImportedModel does: if there is room, the fit was
        // the reason.
        setError(error, store.hasRoomFor(bytes) ? customModelTooLargeText() : noRoomText());
        setFlag(noRoom, true);
        return false;
    }
    // Everything checked: only now does the design change.
    for (const auto& [name, file] : packed) {
        // The stored name must equal the package's, or the references in the part list and the
        // materials would lead nowhere.
        if (store.addFile(file.first, file.second) != name) {
            setError(error, QStringLiteral("entry %1 cannot be stored").arg(name));
            return false;
        }
    }
    const QString model = store.addFile(partList, kPartListExtension);
    if (model.isEmpty()) {
        setError(error, QStringLiteral("the part list cannot be stored"));
        return false;
    }
    // Read after the textures are stored, so that the materials hold them.
    std::vector<RenderMaterial*> materials;
    // Without a materials entry the list stays empty and is passed on as such.
    if (materialsDocument.root())
        readRenderMaterialList(materials, materialsDocument.root());
    // Pushed before the model changes, for the same reason as in storeImportedModel.
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CustomModelCommand(object));
    object->setCustomModel(model, &materials);
    return true;
}
