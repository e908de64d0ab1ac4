#include "WebTestSupport.h"

#include "foundation/XmlFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest-spi.h>

namespace {

// The attribute of the reply's first element, or a null text when the reply is no XML.
QString firstElementAttribute(const QByteArray& body, const char* name)
{
    XmlDocument document;
    if (!parseXmlBytes(body, document) || !document.root())
        return QString();
    const rapidxml::xml_attribute<>* attribute = document.root()->first_attribute(name);
    return attribute ? QString::fromUtf8(attribute->value()) : QString("");
}

QByteArray upload(const QString& title, const QString& symbolUrl, const QByteArray& zip, const QByteArray& thumb0,
                  const QByteArray& thumb1)
{
    HttpPostForm form("/upload_shared_res.ashx");
    form.addField("title", title);
    form.addField("usingId", "{3f2a}");
    form.addField("symbolUrl", symbolUrl);
    form.addFile("resZip", zip);
    form.addFile("thumb0", thumb0);
    form.addFile("thumb1", thumb1);
    return form.perform();
}

} // namespace

using StandInServiceTest = StandInTest;

TEST_F(StandInServiceTest, EveryEndpointAnswersForASmoothRun)
{
    QFile version(standIn.programFolder() + "/fversion.dat");
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("<version TotalVersion=\"209\"/>");
    version.close();

    EXPECT_EQ(get("/get_version.ashx").body, QByteArray("209"));
    EXPECT_EQ(get("/get_login_qr.ashx?usingId=u&mac=m").body, QByteArray("auto"));
    const QByteArray state = get("/get_auth_data.ashx?usingId=u&mac=m&autoLogin=false&fileVer=2.0.9.1").body;
    EXPECT_EQ(firstElementAttribute(state, "State"), QStringLiteral("success"));
    EXPECT_EQ(firstElementAttribute(state, "adImage"), QString(""));
    EXPECT_EQ(firstElementAttribute(state, "adUrl"), QString(""));
    EXPECT_EQ(get("/logout.ashx?usingId=u").body, QByteArray("ok"));
    EXPECT_EQ(get("/download_log_score.ashx?modelId=1&usingId=u").body, QByteArray("ok"));
    EXPECT_EQ(firstElementAttribute(get("/get_shared_model_info.ashx?symbolUrl=s").body, "title"), QString(""));
    EXPECT_EQ(rawExchange(standIn.url("/v2/share_argreement.htm")).status, 200);
    EXPECT_FALSE(QImage::fromData(get("/ad.png").body, "PNG").isNull());

    HttpPostForm feedback("/feedback.ashx");
    feedback.addField("content", QStringLiteral("保存的时候程序没有反应了"));
    feedback.addField("usingId", "{3f2a}");
    feedback.addField("orginalPath", "");
    const QByteArray accepted = feedback.perform();
    EXPECT_EQ(firstElementAttribute(accepted, "isSuccess"), QStringLiteral("1"));
    EXPECT_FALSE(firstElementAttribute(accepted, "notice").isEmpty());

    EXPECT_EQ(firstElementAttribute(upload("t", "s", QByteArray("PK\x03\x04", 4), "a", "b"), "isSuccess"), QStringLiteral("1"));
}

TEST_F(StandInServiceTest, WithoutAVersionFileTheVersionIsZero)
{
    EXPECT_EQ(get("/get_version.ashx").body, QByteArray("0"));
    ASSERT_TRUE(standIn.setScenario(R"({"version":"210"})"));
    EXPECT_EQ(get("/get_version.ashx").body, QByteArray("210"));
    const QByteArray none;
    EXPECT_EQ(rawExchange(standIn.url("/__ctl/reset"), &none).status, 200);
    EXPECT_EQ(get("/get_version.ashx").body, QByteArray("0"));
}

// A form the service cannot use is refused with a message for the user.
TEST_F(StandInServiceTest, IncompleteFormsAreRefusedWithAMessage)
{
    HttpPostForm feedback("/feedback.ashx");
    feedback.addField("usingId", "{3f2a}");
    HttpPostForm share("/upload_shared_res.ashx");
    share.addField("title", "t");
    share.addField("usingId", "{3f2a}");
    share.addField("symbolUrl", "s");
    share.addFile("resZip", "zip");
    for (HttpPostForm* form : {&feedback, &share}) {
        const QByteArray reply = form->perform();
        EXPECT_EQ(firstElementAttribute(reply, "isSuccess"), QStringLiteral("0")) << reply.toStdString();
        EXPECT_FALSE(firstElementAttribute(reply, "errorMessage").isEmpty()) << reply.toStdString();
    }
    EXPECT_EQ(firstElementAttribute(get("/get_shared_model_info.ashx?symbolUrl=s").body, "title"), QString(""));
}

TEST_F(StandInServiceTest, AnUploadIsListedAndItsFilesComeBackByteForByte)
{
    const QByteArray zip = QByteArray("PK\x03\x04", 4) + QByteArray(300000, '\0') + "tail";
    const QByteArray thumb0("thumb zero \x89PNG", 15);
    const QByteArray thumb1("thumb one");
    const QString title = QStringLiteral("北欧风 \"实木\" & <沙发>");
    ASSERT_EQ(firstElementAttribute(upload(title, "inner:sofa", zip, thumb0, thumb1), "isSuccess"),
              QStringLiteral("1"));
    upload("other symbol", "inner:bed", "z", "0", "1");

    XmlDocument list;
    ASSERT_TRUE(parseXmlBytes(get("/get_shared_model_info.ashx?symbolUrl=" + encodeQueryValue("inner:sofa")).body, list));
    const rapidxml::xml_node<>* model = list.root()->first_node();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->next_sibling(), nullptr);
    EXPECT_EQ(QString::fromUtf8(model->first_attribute("title")->value()), title);
    const QString filePath = QString::fromUtf8(model->first_attribute("filePath")->value());
    EXPECT_TRUE(filePath.startsWith('/'));
    EXPECT_FALSE(QString::fromUtf8(model->first_attribute("id")->value()).isEmpty());

    EXPECT_EQ(get(filePath + "_thumb0.png").body, thumb0);
    EXPECT_EQ(get(filePath + "_thumb1.png").body, thumb1);
    EXPECT_EQ(get(filePath + ".zip").body, zip);
    EXPECT_EQ(rawExchange(standIn.url("/v2" + filePath + "_thumb2.png")).status, 404);
    EXPECT_EQ(rawExchange(standIn.url("/v2/shared/../models.json")).status, 404);
}

// Titles are the users' own text: one that looks like a format string must come back as it was.
TEST_F(StandInServiceTest, TitlesAreListedVerbatim)
{
    const QStringList titles{"oak 100%1 solid", "%2 %3", "%L1 %%1 %99"};
    for (const QString& title : titles)
        ASSERT_EQ(firstElementAttribute(upload(title, "inner:shelf", "PK\x05\x06", "0", "1"), "isSuccess"), "1");

    XmlDocument list;
    const QString query = "/get_shared_model_info.ashx?symbolUrl=" + encodeQueryValue("inner:shelf");
    ASSERT_TRUE(parseXmlBytes(get(query).body, list));
    QStringList listed;
    QStringList ids;
    for (const rapidxml::xml_node<>* model = list.root()->first_node(); model; model = model->next_sibling()) {
        listed << QString::fromUtf8(model->first_attribute("title")->value());
        ids << QString::fromUtf8(model->first_attribute("id")->value());
    }
    EXPECT_EQ(listed.join(" | ").toStdString(), titles.join(" | ").toStdString());
    EXPECT_EQ(ids.join(" ").toStdString(), "1 2 3");
}

TEST(StandInStartTest, SharedModelsOutliveTheStandIn)
{
    QTemporaryDir data;
    {
        WebStandIn first(data.path());
        ASSERT_TRUE(first.start()) << first.error().toStdString();
        setWebHost(first.host());
        upload("kept", "inner:sofa", QByteArray("PK\x05\x06 zip bytes"), "t0", "t1");
    }
    WebStandIn second(data.path());
    ASSERT_TRUE(second.start()) << second.error().toStdString();
    setWebHost(second.host());
    const QString list = QString::fromUtf8(get("/get_shared_model_info.ashx?symbolUrl=inner:sofa").body);
    EXPECT_TRUE(list.contains("title=\"kept\"")) << list.toStdString();
    EXPECT_EQ(get("/shared/1/model.zip").body, QByteArray("PK\x05\x06 zip bytes"));
}

TEST_F(StandInServiceTest, TheQrCodeIsAPngAndThePollWaitsTheGivenTimes)
{
    ASSERT_TRUE(standIn.setScenario(R"({"qr":"png","waitingPolls":2})"));
    for (int round = 0; round < 2; ++round) {
        const QImage code = QImage::fromData(get("/get_login_qr.ashx?usingId=u&mac=m").body, "PNG");
        ASSERT_FALSE(code.isNull());
        EXPECT_EQ(code.width(), code.height());
        EXPECT_EQ(code.pixelColor(0, 0), QColor(Qt::white));  // the quiet zone
        EXPECT_EQ(code.pixelColor(code.width() / 6 + 1, code.height() / 6 + 1).value(), 0);  // a finder square
        // A new code starts the count again.
        for (const char* expected : {"waiting", "waiting", "success", "success"})
            EXPECT_EQ(firstElementAttribute(get("/get_auth_data.ashx?usingId=u").body, "State"), QString(expected));
    }
}

TEST_F(StandInServiceTest, TheAdIsNamedBySuccessAndServed)
{
    ASSERT_TRUE(standIn.setScenario(R"({"ad":true})"));
    const QByteArray state = get("/get_auth_data.ashx?usingId=u").body;
    const QString image = firstElementAttribute(state, "adImage");
    EXPECT_TRUE(image.startsWith(standIn.url("/v2/")));
    EXPECT_FALSE(firstElementAttribute(state, "adUrl").isEmpty());
    QByteArray png;
    httpGetUrl(image, [&png](QByteArray body) { png = body; });
    EXPECT_FALSE(QImage::fromData(png, "PNG").isNull());
}

TEST_F(StandInServiceTest, EachSwitchAnswersAsOnTheWire)
{
    struct Case {
        const char* fault;
        CURLcode code;
        long status;
        const char* location;  // null: no Location header
        const char* contentType;
        bool emptyBody;
    } cases[] = {
        {"404", CURLE_OK, 404, nullptr, "text/html", false},
        {"500", CURLE_OK, 500, nullptr, nullptr, true},
        {"302-to-200", CURLE_OK, 302, "/__redirect/target", nullptr, false},
        {"302-to-302", CURLE_OK, 302, "/__redirect/again", nullptr, false},
        {"302-no-location", CURLE_OK, 302, nullptr, nullptr, false},
        {"malformed-xml", CURLE_OK, 200, nullptr, "text/xml", false},
        {"empty-body", CURLE_OK, 200, nullptr, nullptr, true},
        {"close", CURLE_GOT_NOTHING, 0, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standIn.setScenario(QByteArray(R"({"paths":{"/v2/get_shared_model_info.ashx":{"fault":")") + c.fault
                                        + "\"}}}"));
        const RawReply reply = rawExchange(standIn.url("/v2/get_shared_model_info.ashx?symbolUrl=s"));
        EXPECT_EQ(reply.code, c.code) << c.fault;
        EXPECT_EQ(reply.status, c.status) << c.fault;
        EXPECT_EQ(reply.header("Location"), QByteArray(c.location)) << c.fault;
        if (c.contentType) {
            EXPECT_TRUE(reply.header("Content-Type").startsWith(c.contentType)) << c.fault;
        }
        EXPECT_EQ(reply.body.isEmpty(), c.emptyBody) << c.fault;
        // No switch answers with a well-formed list.
        XmlDocument document;
        EXPECT_FALSE(parseXmlBytes(reply.body, document) && document.root()) << c.fault;
        // Other paths keep their normal answers.
        EXPECT_EQ(rawExchange(standIn.url("/v2/logout.ashx")).body, QByteArray("ok")) << c.fault;
    }
    EXPECT_EQ(rawExchange(standIn.url("/__redirect/again")).header("Location"), QByteArray("/__redirect/target"));
    EXPECT_EQ(rawExchange(standIn.url("/__redirect/target")).status, 200);
}

TEST_F(StandInServiceTest, ADelayHoldsTheAnswerThatFollows)
{
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/logout.ashx":{"fault":"delay","delayMs":400}}})"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(rawExchange(standIn.url("/v2/logout.ashx")).body, QByteArray("ok"));
    EXPECT_GE(clock.elapsed(), 400);
}

TEST_F(StandInServiceTest, ScenariosItCannotUseAreRefused)
{
    for (const char* scenario : {"not json", "[1]", R"({"waitingPoll":2})", R"({"qr":"jpeg"})",
                                 R"({"waitingPolls":-1})", R"({"ad":"yes"})",
                                 R"({"paths":{"/v2/logout.ashx":{"fault":"slow"}}})",
                                 R"({"paths":{"/v2/logout.ashx":{"fault":"delay","delayMs":3600000}}})"}) {
        EXPECT_FALSE(standIn.setScenario(scenario)) << scenario;
    }
    // The scenario in force stays.
    EXPECT_EQ(get("/logout.ashx").body, QByteArray("ok"));
}

TEST(StandInStartTest, AScenarioFileTakesEffectAtStart)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start(R"({"version":"300","paths":{"/v2/logout.ashx":{"fault":"404"}}})"))
        << standIn.error().toStdString();
    EXPECT_EQ(rawExchange(standIn.url("/v2/get_version.ashx")).body, QByteArray("300"));
    EXPECT_EQ(rawExchange(standIn.url("/v2/logout.ashx")).status, 404);

    WebStandIn broken;
    EXPECT_FALSE(broken.start(R"({"paths":{"/v2/logout.ashx":{"fault":"slow"}}})"));
    EXPECT_TRUE(broken.error().contains("unknown fault")) << broken.error().toStdString();
}

// What the stand-in's sanitizers wrote was never read. A report it writes fails the test that
// ran it: here a signal that ends it as a fault would makes the address sanitizer write one.
TEST(StandInStartTest, ASanitizerReportOfTheStandInFailsItsTest)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only a sanitizer build's stand-in writes reports";
#else
    EXPECT_NONFATAL_FAILURE(
        {
            WebStandIn standIn;
            if (standIn.start())
                kill(pid_t(standIn.processId()), SIGSEGV);
            else
                ADD_FAILURE() << "no stand-in: " << standIn.error().toStdString();
        },
        "AddressSanitizer: SEGV");
#endif
}

TEST(StandInStartTest, ItListensOnLoopbackOnly)
{
    for (const char* host : {"0.0.0.0", "::", "192.168.1.10", "example.com"}) {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + "/DomivoWebStub",
                      {"--host", host, "--port", "0", "--data", QDir::tempPath() + "/webstub-refused"});
        ASSERT_TRUE(process.waitForFinished(5000)) << host;
        EXPECT_NE(process.exitCode(), 0) << host;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << host;
        EXPECT_TRUE(process.readAllStandardError().contains("loopback only")) << host;
    }
}

TEST_F(StandInServiceTest, TheLogHoldsEachRequestWithItsParts)
{
    get("/get_login_qr.ashx?usingId=" + encodeQueryValue("{a b}") + "&mac=00-1a");
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "hello");
    form.addFile("attachment", "12345");
    form.perform();

    const QList<QJsonObject> requests = standIn.requests();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject get = requests[0];
    EXPECT_EQ(get.value("method").toString(), QStringLiteral("GET"));
    EXPECT_EQ(get.value("path").toString(), QStringLiteral("/v2/get_login_qr.ashx?usingId=%7Ba%20b%7D&mac=00-1a"));
    EXPECT_EQ(get.value("query").toObject().value("usingId").toString(), QStringLiteral("{a b}"));
    EXPECT_EQ(get.value("userAgent").toString(), QStringLiteral("domivo/2.0"));
    EXPECT_FALSE(get.contains("parts"));

    const QJsonObject post = requests[1];
    EXPECT_EQ(post.value("method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(post.value("path").toString(), QStringLiteral("/v2/feedback.ashx"));
    EXPECT_TRUE(post.value("contentType").toString().startsWith("multipart/form-data; boundary="));
    const QJsonArray parts = post.value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].toObject().value("name").toString(), QStringLiteral("attachment"));
    EXPECT_EQ(parts[1].toObject().value("fileName").toString(), QStringLiteral("unnamed.bin"));
    EXPECT_EQ(parts[1].toObject().value("size").toInt(), 5);
    EXPECT_EQ(parts[1].toObject().value("sha256").toString(), sha256("12345"));
}

// libcurl asks before it sends a large body; a server that does not answer makes every
// large upload wait for libcurl's own patience first.
TEST_F(StandInServiceTest, ItAnswersALargeBodysRequestToContinue)
{
    const QByteArray body(2 * 1024 * 1024, 'x');
    const RawReply reply = rawExchange(standIn.url("/v2/feedback.ashx"), &body);
    EXPECT_EQ(reply.code, CURLE_OK);
    EXPECT_TRUE(reply.headers.contains("100 Continue")) << reply.headers.toStdString();
    EXPECT_EQ(reply.status, 200);
}
