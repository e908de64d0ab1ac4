#include "BusyBoxDriver.h"
#include "SharedModelFixture.h"
#include "support/MessageBoxAnswer.h"

#include "document/storage/ZipArchive.h"
#include "web/SharedModelActions.h"

#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <functional>

namespace {

class SharedModelExchangeTest : public SharedModelFixture {
protected:
    // The base set-up goes first, since it checks that the program folder is valid. The thumbnails
    // are written as real files because the share action takes their paths. Their colours differ,
    // so their digests tell which picture went into which form part.
    void SetUp() override
    {
        SharedModelFixture::SetUp();
        thumb0 = programFolder.filePath("t0.png");
        thumb1 = programFolder.filePath("t1.png");
        writeFileBytes(colourPng(Qt::red), thumb0);
        writeFileBytes(colourPng(Qt::green), thumb1);
    }

    // A model with a mesh and a textured material, ready to share.
    void prepareModel()
    {
        importSharedMeshModel(object, "mesh of the sharer");
        texture = EmbedFileManager::instance().addFile(colourPng(Qt::yellow), "png");
        object->addMaterial(material("seat", "embed:" + texture));
    }

    QList<QJsonObject> requestsTo(const char* path) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& request : standIn.requests()) {
            if (request.value("path").toString().startsWith(path))
                found.append(request);
        }
        return found;
    }

    QString thumb0;
    QString thumb1;
    QString texture;
};

// A zip whose first entry's declared fields are patched: CRC (offset 14 in the local header,
// 16 in the directory) or uncompressed size (22 and 24).
QByteArray patchFirstEntry(QByteArray zip, int localOffset, quint32 value)
{
    // The local header comes first in the zip and the directory further on, so the directory is
    // found by its signature. Both copies of the field get the same value, which keeps the two
    // headers in agreement and leaves the entry's data as the odd one out.
    const int directory = zip.indexOf(QByteArray("PK\x01\x02", 4));
    for (int at : {localOffset, directory + localOffset + 2}) {
        // Zip fields are little-endian: 0x12345678 at offset 14 is stored as 78 56 34 12, and
        // again at offset 16 of the directory record.
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<char>(value >> (8 * i));
    }
    return zip;
}

// Keeps the order given, so the caller decides which entry patchFirstEntry changes. Nothing is
// checked here, which lets a test build packages that lack files or hold misnamed ones.
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    ZipArchive archive;
    for (const auto& [name, bytes] : entries)
        archive.addEntry(name, bytes);
    return archive.toData();
}

} // namespace

TEST_F(SharedModelExchangeTest, ShareSendsTheFormInOrderAndShowsTheNotice)
{
    prepareModel();
    // Built before sharing so that the uploaded bytes can be compared with it. This needs the
    // package of an unchanged object to come out the same each time it is built.
    const QByteArray package = buildSharedModelPackage(object);
    MessageBoxAnswer answer;
    EXPECT_TRUE(shareCustomModel(nullptr, object, QStringLiteral("北欧风实木"), thumb0, thumb1));
    EXPECT_EQ(answer.seen().icon, QMessageBox::Information);
    EXPECT_EQ(answer.seen().text, QStringLiteral("模型分享成功"));

    const QList<QJsonObject> uploads = requestsTo("/v2/upload_shared_res.ashx");
    // A fatal check, because the next line takes the first upload and would read past an empty
    // list.
    ASSERT_EQ(uploads.size(), 1);
    const QJsonArray parts = uploads[0].value("parts").toArray();
    QStringList names;
    for (const QJsonValue& part : parts)
        names.append(part.toObject().value("name").toString());
    // The comparison covers the order as well as the names: three text fields first, then the
    // package and the two thumbnails.
    EXPECT_EQ(names, QStringList({"symbolUrl", "title", "usingId", "resZip", "thumb0", "thumb1"}));
    // Parts 3 to 5 are the files. They go out under a fixed neutral name, so the names of the
    // user's own files do not reach the service.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(parts[i].toObject().value("fileName").toString(), QStringLiteral("unnamed.bin"));
    EXPECT_EQ(parts[3].toObject().value("sha256").toString(), sha256(package));
    EXPECT_EQ(parts[4].toObject().value("sha256").toString(), sha256(colourPng(Qt::red)));
    EXPECT_FALSE(QFile::exists(appFilePath("/appState/upload_temp.dat"))) << "a copy of the package stayed";
    EXPECT_EQ(get("/shared/1/model.zip").body, package);
}

TEST_F(SharedModelExchangeTest, ARefusedShareShowsTheServicesErrorMessage)
{
    prepareModel();
    // The model and both thumbnails are in order here, so the refusal can come from the service
    // alone and its own text has to reach the box.
    ASSERT_TRUE(standIn.setScenario(R"({"refuseUploads":true})"));
    MessageBoxAnswer answer;
    shareCustomModel(nullptr, object, "t", thumb0, thumb1);
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answer.seen().text, QStringLiteral("分享功能暂停使用，请稍后再试"));
}

TEST_F(SharedModelExchangeTest, ShareWithoutCustomModelOrThumbnailSendsNothing)
{
    {
        MessageBoxAnswer answer;
        EXPECT_FALSE(shareCustomModel(nullptr, object, "t", thumb0, thumb1));
        EXPECT_EQ(answer.seen().text, QStringLiteral("系统默认的模型资源不能分享"));
    }
    // With a model in place the first obstacle is gone, and the deleted thumbnail is what stops
    // the share now.
    prepareModel();
    QFile::remove(thumb1);
    {
        MessageBoxAnswer answer;
        EXPECT_FALSE(shareCustomModel(nullptr, object, "t", thumb0, thumb1));
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    }
    // Checked once for both attempts: the local checks must come before any traffic, not just
    // before the upload.
    EXPECT_TRUE(standIn.requests().isEmpty());
}

TEST_F(SharedModelExchangeTest, AModelSharedFromOneDesignIsDownloadedOntoAnother)
{
    prepareModel();
    const QString model = object->customModel();
    {
        MessageBoxAnswer answer;
        ASSERT_TRUE(shareCustomModel(nullptr, object, "t", thumb0, thumb1));
    }
    // Keyed by name, so the later comparison does not depend on the order in which the manager
    // holds its files. The data is copied because the manager is cleared next.
    std::map<QString, QByteArray> sharerFiles;
    for (const EmbedFile* file : EmbedFileManager::instance().files())
        sharerFiles[file->name] = file->data;

    // Plays the second design within one process: with the store emptied, whatever the receiver
    // ends up with must have come out of the download.
    EmbedFileManager::instance().clear();
    commands.clear();
    HomeObject* receiver = newObject();
    // The receiver starts with a material of its own, to show that the download replaces it and
    // that undo brings it back.
    receiver->addMaterial(material("mine", "inner:/stone.jpg"));
    downloadSharedModel(nullptr, receiver, "/shared/1/model.zip", "1");

    EXPECT_EQ(receiver->customModel(), model);
    EXPECT_FALSE(QFile::exists(appFilePath("/appState/download_tmp.zip"))) << "a copy of the package stayed";
    std::map<QString, QByteArray> receivedFiles;
    for (const EmbedFile* file : EmbedFileManager::instance().files())
        receivedFiles[file->name] = file->data;
    // Equality works both ways: the part list, the mesh and the texture must all arrive, and
    // nothing further may be stored.
    EXPECT_EQ(receivedFiles, sharerFiles);
    ASSERT_EQ(receiver->getMaterials().size(), 1u);
    EXPECT_EQ(receiver->getMaterials()[0]->diffuse(), "embed:" + texture);
    EXPECT_TRUE(logText().contains("download_log_success"));
    const QList<QJsonObject> scores = requestsTo("/v2/download_log_score.ashx");
    ASSERT_EQ(scores.size(), 1);
    // The score carries the model id that was passed to the download, together with a non-empty
    // usingId.
    EXPECT_EQ(scores[0].value("query").toObject().value("modelId").toString(), QStringLiteral("1"));
    EXPECT_FALSE(scores[0].value("query").toObject().value("usingId").toString().isEmpty());

    // One undo must take back the model and the materials together, since they were applied as one
    // step.
    commands.undo();
    EXPECT_TRUE(receiver->customModel().isEmpty());
    ASSERT_EQ(receiver->getMaterials().size(), 1u);
    EXPECT_EQ(receiver->getMaterials()[0]->diffuse(), QStringLiteral("inner:/stone.jpg"));
}

TEST_F(SharedModelExchangeTest, HostileDownloadsChangeNothingAndStillSendTheScore)
{
    // The name is derived from the bytes "m". A package that stores those bytes under this name is
    // sound, and the cases below each depart from that in one respect.
    const QString mesh = meshFileName("m");
    const QByteArray good = zipOf({{"metaScene.xml", partList({mesh})}, {"meshs/" + mesh, "m"}});
    const QString texture = embedFileName("picture", "png");
    struct Case {
        const char* name;
        const char* fault;
        QByteArray zip;
        bool transportError;
    };
    // The cut body counts as damage, not as a transport error: half of the good zip arrives and
    // then fails as a package. In the "p!g" case the texture is present under the very name the
    // material uses, so its suffix is the one thing wrong. "Meshs/" against "meshs/" shows that
    // entry names are matched by letter case.
    const std::vector<Case> cases = {
        {"404 page", "404", good, true},
        {"500", "500", good, true},
        {"closed", "close", good, true},
        {"length above body", "length-above-body", good, true},
        {"half a body", "cut", good, false},
        {"not a zip", nullptr, "this is not a zip", false},
        {"no part list", nullptr, zipOf({{"meshs/" + mesh, "m"}}), false},
        {"no parts", nullptr, zipOf({{"metaScene.xml", "<entities/>"}, {"meshs/" + mesh, "m"}}), false},
        {"missing mesh", nullptr, zipOf({{"metaScene.xml", partList({mesh})}}), false},
        {"other letter case", nullptr, zipOf({{"metaScene.xml", partList({mesh})}, {"Meshs/" + mesh, "m"}}), false},
        {"crc mismatch", nullptr, patchFirstEntry(good, 14, 0x12345678), false},
        {"2 GB entry", nullptr, patchFirstEntry(good, 22, 0x80000000u), false},
        {"mesh under a foreign name", nullptr,
         zipOf({{"metaScene.xml", partList({mesh})}, {"meshs/" + mesh, "other bytes"}}), false},
        {"bad texture suffix", nullptr,
         zipOf({{"metaScene.xml", partList({mesh})},
                {"meshs/" + mesh, "m"},
                {"materials.xml", "<materials><RenderMaterial diffuse=\"embed:" + embedFileName("picture", "p!g").toUtf8()
                                      + "\"/></materials>"},
                {"textures/" + embedFileName("picture", "p!g"), "picture"}}),
         false},
        {"missing texture", nullptr,
         zipOf({{"metaScene.xml", partList({mesh})},
                {"meshs/" + mesh, "m"},
                {"materials.xml", "<materials><RenderMaterial diffuse=\"embed:" + texture.toUtf8() + "\"/></materials>"}}),
         false},
    };
    // The object already has a model, so "unchanged" means more than "still empty".
    importSharedMeshModel(object, "the current model");
    const QString before = object->customModel();
    int model = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(standIn.seedModel(c.name, "/s.dxf", c.zip));
        ++model;
        const QString path = QStringLiteral("/shared/%1/model.zip").arg(model);
        QByteArray scenario = "{}";
        // For the first case this gives {"paths":{"/v2/shared/1/model.zip":{"fault":"404"}}}. A
        // cut also needs a "bytes" value, set to half the length of the good zip.
        if (c.fault) {
            scenario = R"({"paths":{"/v2)" + path.toUtf8() + R"(":{"fault":")" + c.fault + "\""
                + (QByteArray(c.fault) == "cut" ? QByteArray(",\"bytes\":") + QByteArray::number(good.size() / 2) : "")
                + "}}}";
        }
        ASSERT_TRUE(standIn.setScenario(scenario)) << c.name;
        // Taken anew in each round. The score requests pile up over the loop, so a fixed expected
        // number would fit one case only.
        const std::size_t files = EmbedFileManager::instance().files().size();
        const int undoSteps = commands.undoCount();
        const int scoresBefore = requestsTo("/v2/download_log_score.ashx").size();
        MessageBoxAnswer answer;
        downloadSharedModel(nullptr, object, path, QString::number(model));
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical) << c.name;
        if (c.transportError) {
            EXPECT_EQ(answer.seen().title, QStringLiteral("错误")) << c.name;
            EXPECT_EQ(answer.seen().text, QStringLiteral("下载资源错误，可能你的互联网访问不稳定，请稍后再试")) << c.name;
        } else {
            EXPECT_EQ(answer.seen().text, QStringLiteral("下载的模型包已损坏，无法使用")) << c.name;
        }
        EXPECT_EQ(object->customModel(), before) << c.name;
        EXPECT_EQ(EmbedFileManager::instance().files().size(), files) << c.name;
        EXPECT_EQ(commands.undoCount(), undoSteps) << c.name;
        // A failed download still reports exactly one score, unlike a cancelled one.
        EXPECT_EQ(requestsTo("/v2/download_log_score.ashx").size(), scoresBefore + 1) << c.name;
    }
}

// A package is no text reply: one of a few megabytes arrives whole and is applied.
TEST_F(SharedModelExchangeTest, APackageOfSomeMegabytesArrivesWhole)
{
    // 3 << 20 is 3145728 bytes, a multiple of four, so filling by 32-bit words leaves no byte
    // unset.
    QByteArray mesh(3 << 20, Qt::Uninitialized);
    // Random bytes hardly compress, which keeps the zip about as large as the mesh. The fixed seed
    // gives the same package on every run.
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(mesh.data()), mesh.size() / 4);
    const QString name = meshFileName(mesh);
    const QByteArray zip = zipOf({{"metaScene.xml", partList({name})}, {"meshs/" + name, mesh}});
    // Guards the point of the test: were the zip within the limit for text replies, a download
    // wrongly held to that limit would pass too.
    ASSERT_GT(zip.size(), kMaxTextReplyBytes);
    ASSERT_TRUE(standIn.seedModel("large", "/s.dxf", zip));
    MessageBoxAnswer noBox(500);
    downloadSharedModel(nullptr, object, "/shared/1/model.zip", "1");
    // Success is silent, so a box here means a failure, and its text is printed to tell which.
    EXPECT_FALSE(noBox.seen().shown) << noBox.seen().text.toStdString();
    EXPECT_FALSE(object->customModel().isEmpty());
    const EmbedFile* stored = EmbedFileManager::instance().findFile(name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data, mesh);
}

TEST_F(SharedModelExchangeTest, ACancelledDownloadChangesNothingAndSendsNoScore)
{
    prepareModel();
    const QByteArray zip = buildSharedModelPackage(object);
    ASSERT_TRUE(standIn.seedModel("slow", "/s.dxf", zip));
    // The package is sound but comes in slowly, 50 bytes at a time, so the download is still
    // running when the cancel arrives.
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/shared/1/model.zip":{"fault":"trickle","bytes":50}}})"));
    HomeObject* receiver = newObject();
    // Preparing the model has already left undo steps in the shared history, so the check is
    // against this count and not against zero.
    const int undoSteps = commands.undoCount();
    BusyBoxDriver driver(700);
    MessageBoxAnswer noBox(1500);
    downloadSharedModel(nullptr, receiver, "/shared/1/model.zip", "1");
    // A negative time would mean that the cancel never took place, and the checks below would then
    // prove nothing.
    EXPECT_GE(driver.cancelledAtMs(), 0);
    // The call has returned by now, so this bounds how long it went on after the cancel: less than
    // a second, without waiting for the rest of the body.
    EXPECT_LT(driver.nowMs() - driver.cancelledAtMs(), 1000);
    EXPECT_TRUE(receiver->customModel().isEmpty());
    EXPECT_EQ(commands.undoCount(), undoSteps);
    EXPECT_TRUE(requestsTo("/v2/download_log_score.ashx").isEmpty());
    // Cancelling is the user's own choice, so no error box may follow it.
    EXPECT_FALSE(noBox.seen().shown);
}
