/*
 * Checks the path, maps the file, parses it into a document and builds the scene from that. Failed
 * checks and the two caught exceptions all end in one helper, which logs the path with the reason
 * and yields false.
 */
#include "exchange/LoadFbxScene.h"

#include "exchange/fbx/FbxScene.h"
#include "foundation/Log.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

bool fail(const QString& path, const char* reason)
{
    writeLog("fbx import: %s: %s", path.toUtf8().constData(), reason);
    return false;
}

} // namespace

bool loadFbxScene(const QString& path, fbx::Scene& scene, const fbx::ReadLimits& limits)
{
    if (!QFileInfo(path).isFile())
        return fail(path, "not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, "cannot be opened");
    // A mapping of zero bytes fails, so an empty file is caught first and gets its own reason.
    if (file.size() == 0)
        return fail(path, "empty file");
    // Mapped rather than read: the arrays are decoded straight from the file's pages.
    const uchar* bytes = file.map(0, file.size());
    if (!bytes)
        return fail(path, "cannot be read");
    try {
        // The mapping lasts as long as `file`, thus through both parsing and building.
        fbx::buildScene(fbx::readDocument(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(file.size()),
                                          limits, file.handle()),
                        scene);
    } catch (const fbx::FormatError& error) {
        return fail(path, error.what());
    } catch (const std::bad_alloc&) {
        return fail(path, "too large to read");
    }
    return true;
}
