// A downloaded shared-model package applied to a furniture object: one that is refused must
// leave the design's files, the object and the undo list as they were.
#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "foundation/CommandManager.h"
#include "fuzz/FuzzSupport.h"
#include "web/SharedModelPackage.h"

#include <QStringList>
#include <cstdlib>

namespace {

// The state a refused package must leave alone. Materials are compared by pointer and in order, so
// a material swapped for an equal one still counts as a change.
struct Snapshot {
    QStringList files;
    QString model;
    std::vector<RenderMaterial*> materials;
    int undoSteps = 0;

    bool operator==(const Snapshot& o) const
    {
        return files == o.files && model == o.model && materials == o.materials && undoSteps == o.undoSteps;
    }
};

Snapshot snapshot(const HomeObject* object)
{
    Snapshot s;
    for (const EmbedFile* file : EmbedFileManager::instance().files())
        s.files.append(file->name);
    s.model = object->customModel();
    s.materials = object->getMaterials();
    s.undoSteps = ICommandManager::service()->undoCount();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new design and an empty undo list keep what one input left behind from reaching the next.
    newDesign();
    ICommandManager::service()->clear();
    auto* object = new HomeObject;
    object->setSymbolUrl(QStringLiteral("/innersymbol/sofa_3.dxf"));
    HomeDocument::current()->addEntity(object);
    // Taken after the object has its symbol and is in the document, so that this preparation does
    // not count as a change.
    const Snapshot before = snapshot(object);
    // The array borrows the input without copying it, which holds because data outlives this call.
    const QByteArray package = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // The second snapshot is taken just for a refusal; an accepted package may change the object,
    // the files and the undo list.
    if (!applySharedModelPackage(object, package) && !(snapshot(object) == before))
        std::abort();
    ICommandManager::service()->clear();
    newDesign();
    return 0;
}
