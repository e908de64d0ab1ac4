/*
 * Tests the local server that the other web tests rely on in place of the real shared library.
 * Models get in by a form upload, by a scenario in JSON or by a seeding request; they are read
 * back through the XML list for a symbol and through the file paths that list names. The last test
 * sets faults on one path and looks at the raw transfer, curl's result code included.
 */
#include "WebTestSupport.h"

#include <QJsonArray>
#include <QXmlStreamReader>

namespace {

class SharedLibraryStandInTest : public StandInTest {};

// The zip signature followed by filler. Both lengths are given because the filler holds a zero
// byte, where a plain C string would end; 4 + 15 makes 19 bytes, and comparing them after a
// download shows that nothing stops at the zero.
const QByteArray kZip = QByteArray("PK\x03\x04", 4) + QByteArray("rest of a zip\0\x01", 15);

// Posts one model as a form and returns the reply's body. Passing false for withThumb1 leaves that
// part out altogether, which makes the upload incomplete.
QByteArray upload(const QString& symbolUrl, const QString& title, const QByteArray& zip, bool withThumb1 = true)
{
    HttpPostForm form("/upload_shared_res.ashx");
    form.addField("title", title);
    form.addField("usingId", "{user}");
    form.addField("symbolUrl", symbolUrl);
    form.addFile("resZip", zip);
    form.addFile("thumb0", "first picture");
    if (withThumb1)
        form.addFile("thumb1", "second picture");
    return form.perform();
}

struct Listed {
    QString title;
    QString filePath;
    QString id;
};

// Reads the children of the root element, whatever their names. The root brings depth to 1 and a
// model to 2, while anything nested deeper is passed over. A root without children gives an empty
// vector, and a parse error ends the loop with the models read so far.
std::vector<Listed> list(const QString& symbolUrl)
{
    std::vector<Listed> models;
    QXmlStreamReader reader(get("/get_shared_model_info.ashx?symbolUrl=" + encodeQueryValue(symbolUrl)).body);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth == 2) {
            const auto attributes = reader.attributes();
            models.push_back({attributes.value("title").toString(), attributes.value("filePath").toString(),
                              attributes.value("id").toString()});
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return models;
}

} // namespace

TEST_F(SharedLibraryStandInTest, UploadsBecomeNumberedModelsListedForTheirSymbolAndServedByteForByte)
{
    const QString bed = QStringLiteral("/innersymbol/双人床 {1}.dxf");
    EXPECT_TRUE(upload(bed, "北欧风", kZip).contains("isSuccess=\"1\""));
    // Numbers are shared by all symbols: this upload takes 2, so the bed's models are 1 and 3.
    // Each zip has a different tail, so serving the wrong one would show.
    EXPECT_TRUE(upload("/other.dxf", "other", kZip + "2").contains("isSuccess=\"1\""));
    EXPECT_TRUE(upload(bed, "实木 & more", kZip + "3").contains("isSuccess=\"1\""));

    const std::vector<Listed> models = list(bed);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].title, QStringLiteral("北欧风"));
    EXPECT_EQ(models[0].filePath, QStringLiteral("/shared/1/model"));
    EXPECT_EQ(models[0].id, QStringLiteral("1"));
    EXPECT_EQ(models[1].title, QStringLiteral("实木 & more"));
    EXPECT_EQ(models[1].filePath, QStringLiteral("/shared/3/model"));
    EXPECT_EQ(get("/shared/3/model.zip").body, kZip + "3");
    EXPECT_EQ(get("/shared/3/model_thumb0.png").body, QByteArray("first picture"));
    EXPECT_EQ(get("/shared/3/model_thumb1.png").body, QByteArray("second picture"));
    EXPECT_TRUE(list("/nobody.dxf").empty());
}

TEST_F(SharedLibraryStandInTest, IncompleteOrNonZipUploadsAndTheRefusalSwitchAreRefused)
{
    EXPECT_TRUE(upload("/a.dxf", "t", kZip, false).contains("isSuccess=\"0\" notice=\"\" errorMessage=\"上传"));
    EXPECT_TRUE(upload("/a.dxf", "t", "<html>not a zip</html>").contains("isSuccess=\"0\""));
    ASSERT_TRUE(standIn.setScenario(R"({"refuseUploads":true})"));
    const QByteArray refused = upload("/a.dxf", "t", kZip);
    EXPECT_TRUE(refused.contains("isSuccess=\"0\"")) << refused.toStdString();
    EXPECT_FALSE(refused.contains("errorMessage=\"\""));
    // Covers all three attempts above: a refused upload must leave no model behind.
    EXPECT_TRUE(list("/a.dxf").empty());
}

TEST_F(SharedLibraryStandInTest, ModelsAreSeededByScenarioAndByControlRequest)
{
    // File contents travel as base64, since JSON text cannot carry raw bytes such as the zip's
    // zero.
    const QByteArray scenario = R"({"models":[{"title":"种子","symbolUrl":"/s.dxf","zip":")"
        + kZip.toBase64() + R"(","thumb0":")" + QByteArray("png0").toBase64() + R"("}]})";
    ASSERT_TRUE(standIn.setScenario(scenario));
    // The arguments after the symbol are the zip and the two thumbnails; the empty ones count as
    // left out, so this model has only its second picture.
    ASSERT_TRUE(standIn.seedModel("second", "/s.dxf", QByteArray(), QByteArray(), "png1"));
    const std::vector<Listed> models = list("/s.dxf");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].title, QStringLiteral("种子"));
    EXPECT_EQ(get(models[0].filePath + ".zip").body, kZip);
    EXPECT_EQ(get(models[0].filePath + "_thumb0.png").body, QByteArray("png0"));
    // A file a seed leaves out is not served.
    EXPECT_TRUE(get(models[0].filePath + "_thumb1.png").body.contains("404"));
    EXPECT_TRUE(get(models[1].filePath + ".zip").body.contains("404"));
    EXPECT_EQ(get(models[1].filePath + "_thumb1.png").body, QByteArray("png1"));

    // A seed without a symbol makes the server reject the scenario.
    EXPECT_FALSE(standIn.setScenario(R"({"models":[{"title":"no symbol"}]})"));
}

TEST_F(SharedLibraryStandInTest, TheNewFaultsReshapeTheEndpointsAnswer)
{
    const QByteArray zip = QByteArray(3000, 'q');
    ASSERT_TRUE(standIn.seedModel("m", "/s.dxf", zip));
    // Faults are keyed by the full path with /v2, which the paths in the model list leave out.
    const QString path = "/v2/shared/1/model.zip";
    // Returns whether the server accepted the fault, which the loop at the end needs. The model
    // seeded above survives each change of scenario.
    const auto setFault = [&](const QByteArray& fault) {
        return standIn.setScenario(R"({"paths":{")" + path.toUtf8() + R"(":)" + fault + "}}");
    };

    // A cut body of 1000 out of 3000 bytes still ends as a success for curl, so a client can
    // notice it only by looking at the content.
    ASSERT_TRUE(setFault(R"({"fault":"cut","bytes":1000})"));
    RawReply reply = rawExchange(standIn.url(path));
    EXPECT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.body, zip.left(1000));

    // Here the header promises 4000 bytes and 3000 come, which curl itself reports even though the
    // body is whole.
    ASSERT_TRUE(setFault(R"({"fault":"length-above-body"})"));
    reply = rawExchange(standIn.url(path));
    EXPECT_EQ(reply.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(reply.body, zip);
    EXPECT_EQ(reply.header("Content-Length").toInt(), zip.size() + 1000);

    // Trickling changes the pace only: the body arrives complete and without an error.
    ASSERT_TRUE(setFault(R"({"fault":"trickle","bytes":20000})"));
    reply = rawExchange(standIn.url(path));
    EXPECT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.body, zip);

    // A cut without a byte count and a trickle of zero bytes are both turned down.
    for (const char* bad : {R"({"fault":"cut"})", R"({"fault":"trickle","bytes":0})"})
        EXPECT_FALSE(setFault(bad)) << bad;
}
