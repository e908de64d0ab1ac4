/*
 * Moves custom models between an object and the web service. Sharing packs the model and posts it
 * with its thumbnails as one form; downloading fetches a package, hands it to onModelZipReply and
 * then reports the download. The other two functions touch local files only: one clears work
 * files, the other writes an object's materials beside its symbol's model.
 */
#include "web/SharedModelActions.h"

#include "document/contents/HomeObject.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/WeakRef.h"
#include "web/HttpTransport.h"
#include "web/QShareConfirm.h"
#include "web/RequestResultBox.h"
#include "web/SharedModelPackage.h"
#include "web/UsingId.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "widgets/PlainText.h"

#include <QFile>
#include <QFileInfo>

bool shareCustomModel(QWidget* parent, HomeObject* object, const QString& title, const QString& thumbPath0,
                      const QString& thumbPath1)
{
    QString error;
    const QByteArray package = buildSharedModelPackage(object, &error);
    if (package.isEmpty()) {
        showPlainMessage(parent, QMessageBox::Critical, QString(), error);
        return false;
    }
    // The files belong to the QShareConfirm dialog, which deletes them in its destructor, so they
    // must be read while it still exists.
    const QByteArray thumb0 = readFileBytes(thumbPath0);
    const QByteArray thumb1 = readFileBytes(thumbPath1);
    if (thumb0.isEmpty() || thumb1.isEmpty()) {
        showPlainMessage(parent, QMessageBox::Critical, QString(), QObject::tr("模型缩略图生成失败，不能分享"));
        return false;
    }
    HttpPostForm form(WebEndpoint::ShareModel);
    form.addField("title", title);
    form.addField("usingId", getUsingId());
    form.addField("symbolUrl", object->symbolUrl());
    form.addFile("resZip", package);
    form.addFile("thumb0", thumb0);
    form.addFile("thumb1", thumb1);
    // The callback keeps parent as a bare pointer, so parent has to outlive the wait for the
    // reply.
    return webPost(parent, form, [parent](QByteArray reply) { showRequestResult(parent, reply); });
}

void downloadSharedModel(const QWidget* panel, HomeObject* object, const QString& zipUrl, const QString& modelId)
{
    WeakRef<HomeObject> target(object);
    // The callback holds target by reference and must therefore run before this function returns.
    const bool answered = webGet(panel, zipUrl, [&target](QByteArray body, bool isError) {
        onModelZipReply(target.get(), body, isError);
    }, maxSharedPackageBytes());
    if (!answered)
        return;
    // Depends only on the download having been answered; onModelZipReply returns nothing that
    // could tell whether the package was applied.
    webGet(panel, WebEndpoint::DownloadLog + QStringLiteral("?modelId=") + encodeQueryValue(modelId) + "&usingId="
                      + encodeQueryValue(getUsingId()),
           [](QByteArray, bool isError) { writeLog(isError ? "download_log_fail" : "download_log_success"); });
}

void onModelZipReply(HomeObject* object, const QByteArray& bytes, bool isError)
{
    if (isError) {
        showPlainMessage(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                         QObject::tr("下载资源错误，可能你的互联网访问不稳定，请稍后再试"));
        return;
    }
    // Tested after the transfer error, so a failed download is reported even when the object is
    // gone.
    if (!object)
        return;
    QString error;
    bool noRoom = false;
    if (!applySharedModelPackage(object, bytes, &error, &noRoom)) {
        // The log gets the exact reason. The box repeats it only when noRoom is set, as those
        // texts are written for the user.
        writeLog("download: package refused: %s", error.toUtf8().constData());
        showPlainMessage(nullptr, QMessageBox::Critical, QString(),
                         noRoom ? error : QObject::tr("下载的模型包已损坏，无法使用"));
    }
}

void removeLeftoverShareFiles()
{
    // A share the program ended during leaves its thumbnails, or their writer's part files;
    // earlier versions kept a copy of the last package shared and downloaded.
    for (const char* thumb : QShareConfirm::kThumbFiles) {
        QFile::remove(appFilePath(thumb));
        QFile::remove(appFilePath(thumb) + QStringLiteral(".part"));
    }
    for (const char* copy : {"/appState/upload_temp.dat", "/appState/download_tmp.zip"})
        QFile::remove(appFilePath(copy));
}

bool saveMaterialsAsDefault(const HomeObject* object)
{
    const ISymbolManager* symbols = ISymbolManager::service();
    if (!symbols)
        return false;
    // A model at "/a/b/chair.x" gets its list at "/a/b/materials.xml"; without a model path
    // nothing is written.
    const QString model = symbols->getResPath3d(object->symbolUrl());
    if (model.isEmpty())
        return false;
    // The model path is below the program directory, like every shipped file.
    return writeFileBytes(materialListBytes(object), appFilePath(QFileInfo(model).path() + "/materials.xml"));
}
