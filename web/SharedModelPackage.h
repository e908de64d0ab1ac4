#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class HomeObject;

// A custom model travels as embedded files of the design (a part list and its ".mesh"
// files, named by the MD5 of their bytes, and the textures its materials name); a shared
// model carries the same files in a zip package:
//   "metaScene.xml"    the part list, byte for byte
//   "meshs/<name>"     one per distinct mesh file the part list names, in order of first use
//   "materials.xml"    the object's materials under a root "materials"
//   "textures/<name>"  one per distinct embedded texture the materials name
// Because names are digests, the names inside the part list and the materials stay valid
// when the receiver stores the same bytes again.

// How many bytes a package download may bring: what the archive reader unpacks at most,
// the bound that building a package keeps to and applying one holds it to.
qint64 maxSharedPackageBytes();

// The part list and mesh files an import produced, with the mesh files' names.
using ModelMeshFile = std::pair<QString, QByteArray>;

// Stores an imported model in the design and makes it the object's custom model as one
// undoable step; the object's materials make way for the model's own. Returns false, with
// nothing changed, when a file cannot be stored, and with `noRoom` set and the user's text in
// `error` when the design has no room for the model: its files would pass what the design may
// embed, or it weighs more than a design may hold (the open would refuse the design).
bool storeImportedModel(HomeObject* object, const QByteArray& partList, const std::vector<ModelMeshFile>& meshFiles,
                        QString* error = nullptr, bool* noRoom = nullptr);

// The share package of the object's custom model. Empty, with the reason in error, when the
// object has no custom model or a file it names is missing from the design: receivers would
// refuse such a package.
QByteArray buildSharedModelPackage(const HomeObject* object, QString* error = nullptr);

// Applies a downloaded package as the object's custom model and materials, one undoable
// step, only when all of it checks: a readable zip with a "metaScene.xml" of at least one
// part, every mesh it names and every embedded texture of "materials.xml" in the package
// under the name its bytes get (or already in the design), textures named only as "embed:"
// or as "inner:" paths into the program's library, texture extensions the design can store,
// and room for the model in the design as storeImportedModel needs it (`noRoom`). No
// "materials.xml" means no materials. Otherwise nothing changes and error says what was wrong.
bool applySharedModelPackage(HomeObject* object, const QByteArray& zipBytes, QString* error = nullptr,
                             bool* noRoom = nullptr);

// The object's materials as the XML text of "materials.xml".
QByteArray materialListBytes(const HomeObject* object);
