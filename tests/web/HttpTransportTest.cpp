#include "WebTestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRandomGenerator>
#include <thread>

namespace {

// The same seed gives the same bytes, so a run can be repeated. Only whole 32-bit words are
// filled, so size must be a multiple of 4: 100000 bytes are 25000 words, while with 10 the last
// two bytes would stay uninitialized.
QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// For "/v2/a" and "404" the result is {"version":"209","paths":{"/v2/a":{"fault":"404"}}}. Both
// strings go in unescaped, so neither may hold a quote or a backslash.
QByteArray faultOn(const char* path, const char* fault)
{
    // Wrapped in a QByteArray because == on two char pointers would compare addresses, not text.
    if (QByteArray(fault) == "none")
        return R"({"version":"209"})";
    return QByteArray("{\"version\":\"209\",\"paths\":{\"") + path + "\":{\"fault\":\"" + fault + "\"}}}";
}

} // namespace

using HttpTransportTest = StandInTest;

// Whatever the service answers, the handler runs exactly once; the transport, redirects and
// the status decide the flag: a page with an error status is no reply, whatever it holds.
TEST_F(HttpTransportTest, EachServiceAnswerReachesTheHandlerOnceWithItsFlag)
{
    struct Case {
        const char* fault;
        // Text the reply must contain; an empty one means that the reply must be empty too.
        QByteArray body;
        bool isError;
    } cases[] = {
        {"none", "209", false},
        {"404", "404 Not Found", true},
        {"500", "", true},
        {"302-to-200", "redirect target", false},  // the target's body only
        {"302-to-302", "second redirect", true},  // a second redirect is not followed
        {"302-no-location", "redirect without a location", true},
        {"malformed-xml", "<result isSuccess=\"1\" notice=\"", false},
        {"empty-body", "", false},
        {"close", "", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standIn.setScenario(faultOn("/v2/get_version.ashx", c.fault))) << c.fault;
        // Starts as true so that a handler that never runs also fails the cursor check below.
        bool waitCursorInHandler = true;
        GetReply reply;
        // The handler is written out here because the cursor has to be sampled while it runs. The
        // checks follow directly, so httpGet must have called it before returning.
        httpGet("/get_version.ashx", [&](QByteArray body, bool isError) {
            ++reply.calls;
            reply.body = body;
            reply.isError = isError;
            waitCursorInHandler = QGuiApplication::overrideCursor() != nullptr;
        });
        EXPECT_EQ(reply.calls, 1) << c.fault;
        EXPECT_EQ(reply.isError, c.isError) << c.fault;
        EXPECT_TRUE(reply.body.contains(c.body)) << c.fault << ": " << reply.body.left(200).toStdString();
        // contains() is true for an empty search text, so without this check the "500",
        // "empty-body" and "close" cases would accept any body.
        if (c.body.isEmpty()) {
            EXPECT_TRUE(reply.body.isEmpty()) << c.fault;
        }
        // A handler that shows a box must not show it under the wait cursor.
        EXPECT_FALSE(waitCursorInHandler) << c.fault;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.fault;
    }
}

TEST_F(HttpTransportTest, ARefusedConnectionIsAFailure)
{
    setWebHost(QStringLiteral("127.0.0.1:%1").arg(refusedPort()));
    const GetReply reply = get("/get_version.ashx");
    EXPECT_EQ(reply.calls, 1);
    EXPECT_TRUE(reply.isError);
    // A form has no error flag; an empty result is its only sign of failure.
    EXPECT_TRUE(HttpPostForm("/feedback.ashx").perform().isEmpty());
}

// A server that accepts and then says nothing must not hold the program for good.
TEST_F(HttpTransportTest, ASilentServerEndsAsAFailureWithinTheTimeOut)
{
    setHttpTimeouts({1, 1});
    // The answer would come after 8 seconds and the check allows 5, so passing means the request
    // was given up, not answered late.
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/get_version.ashx":{"fault":"delay","delayMs":8000}}})"));
    QElapsedTimer clock;
    clock.start();
    const GetReply reply = get("/get_version.ashx");
    EXPECT_EQ(reply.calls, 1);
    EXPECT_TRUE(reply.isError);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The speed that keeps a request alive is taken over the last few seconds, the upload
// included, so a form gives up some seconds after its body went out, not at once.
TEST_F(HttpTransportTest, ASilentServerEndsAFormToo)
{
    setHttpTimeouts({1, 1});
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/feedback.ashx":{"fault":"delay","delayMs":20000}}})"));
    QElapsedTimer clock;
    clock.start();
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "x");
    EXPECT_TRUE(form.perform().isEmpty());
    // Below the 20 second delay, so the answer cannot have ended the call, yet wider than the 5
    // seconds a GET gets, to leave room for the upload counting towards the speed.
    EXPECT_LT(clock.elapsed(), 12000);
}

TEST_F(HttpTransportTest, AShortDelayIsNoFailure)
{
    ASSERT_TRUE(standIn.setScenario(R"({"version":"209","paths":{"/v2/get_version.ashx":{"fault":"delay","delayMs":300}}})"));
    const GetReply reply = get("/get_version.ashx");
    EXPECT_FALSE(reply.isError);
    EXPECT_EQ(reply.body, QByteArray("209"));
}

// A form's caller sees only the body: an answer with an error status arrives as nothing, as a
// failed connection does, even when its page reads like an accepted form.
TEST_F(HttpTransportTest, AFormAnsweredWithAnErrorStatusReturnsNothing)
{
    for (const char* fault : {"404", "500"}) {
        ASSERT_TRUE(standIn.setScenario(faultOn("/v2/feedback.ashx", fault))) << fault;
        HttpPostForm form("/feedback.ashx");
        form.addField("content", "x");
        EXPECT_EQ(form.perform(), QByteArray()) << fault;
    }
    // Drops the faults, so the same form now succeeds; this shows that the empty results above
    // came from the status and not from the form.
    ASSERT_TRUE(standIn.setScenario("{}"));
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "x");
    EXPECT_TRUE(form.perform().contains("isSuccess")) << "a 200 answer still arrives";
}

TEST_F(HttpTransportTest, GetUrlPassesEveryReplyButFailures)
{
    // The picture's path has no entry here, so it is answered normally and serves as the passing
    // case.
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/logout.ashx":{"fault":"404"},
                                                 "/v2/get_version.ashx":{"fault":"302-to-302"},
                                                 "/v2/download_log_score.ashx":{"fault":"close"}}})"));
    struct Case {
        QString url;
        bool passed;
    } cases[] = {
        {standIn.url("/v2/logout.ashx"), false},
        {standIn.url("/v2/ad.png"), true},
        {standIn.url("/v2/get_version.ashx"), false},
        {standIn.url("/v2/download_log_score.ashx"), false},
        {QStringLiteral("http://127.0.0.1:%1/v2/ad.png").arg(refusedPort()), false},
    };
    for (const Case& c : cases) {
        int calls = 0;
        QByteArray body;
        httpGetUrl(c.url, [&](QByteArray reply) {
            ++calls;
            body = reply;
        });
        // Unlike httpGet, which reports a failure through its flag, httpGetUrl does not call the
        // handler at all when the request fails.
        EXPECT_EQ(calls, c.passed ? 1 : 0) << c.url.toStdString();
        if (c.passed) {
            EXPECT_FALSE(body.isEmpty()) << c.url.toStdString();
        }
    }
}

TEST_F(HttpTransportTest, GetSendsTheUserAgentAndPostNone)
{
    get("/logout.ashx?usingId=a");
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "hello");
    form.perform();
    const QList<QJsonObject> requests = standIn.requests();
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].value("method").toString(), QStringLiteral("GET"));
    EXPECT_EQ(requests[0].value("userAgent").toString(), QStringLiteral("domivo/2.0"));
    EXPECT_EQ(requests[1].value("method").toString(), QStringLiteral("POST"));
    EXPECT_TRUE(requests[1].value("userAgent").isNull());
}

TEST_F(HttpTransportTest, AFormArrivesAsFieldsInNameOrderThenFiles)
{
    const QByteArray attachment = randomBytes(100000, 7);
    HttpPostForm form("/feedback.ashx");
    form.addField("usingId", "{first}");
    // The same name again replaces the first value: one usingId part is expected, holding this
    // text.
    form.addField("usingId", "{0f3c8f2e-1111-4c5e-9d3a-2b1f4e5d6c7b}");
    form.addField("content", QStringLiteral("门的颜色不对，请看附件"));
    // An empty value is still sent, as a part of size 0.
    form.addField("orginalPath", "");
    form.addFile("attachment", attachment);
    const QByteArray reply = form.perform();
    EXPECT_TRUE(reply.contains("isSuccess=\"1\"")) << reply.toStdString();

    // value(0) gives an empty object when nothing was recorded, so a lost request fails the size
    // check below instead of indexing an empty list.
    const QJsonArray parts = standIn.requests().value(0).value("parts").toArray();
    // The fields were added as usingId, content, orginalPath but are expected sorted by name. The
    // attachment comes last although its name sorts first, because files follow all fields.
    struct Expected {
        const char* name;
        const char* fileName;
        const char* contentType;
        QByteArray content;
    } expected[] = {
        {"content", "", "", QStringLiteral("门的颜色不对，请看附件").toUtf8()},
        {"orginalPath", "", "", ""},
        {"usingId", "", "", "{0f3c8f2e-1111-4c5e-9d3a-2b1f4e5d6c7b}"},
        {"attachment", "unnamed.bin", "application/octet-stream", attachment},
    };
    ASSERT_EQ(parts.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject part = parts[i].toObject();
        EXPECT_EQ(part.value("name").toString(), QString(expected[i].name)) << i;
        EXPECT_EQ(part.value("fileName").toString(), QString(expected[i].fileName)) << i;
        EXPECT_EQ(part.value("contentType").toString(), QString(expected[i].contentType)) << i;
        // Sizes count UTF-8 bytes, not characters: the 11 characters of the content field make 33
        // bytes.
        EXPECT_EQ(part.value("size").toInt(), expected[i].content.size()) << i;
        EXPECT_EQ(part.value("sha256").toString(), sha256(expected[i].content)) << i;
    }
}

TEST_F(HttpTransportTest, ALargeFileArrivesWholeAndTheFormCanBeSentAgain)
{
    const QByteArray big = randomBytes(5 * 1024 * 1024, 11);
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "with a large attachment");
    form.addField("usingId", "u");
    form.addFile("attachment", big);
    EXPECT_TRUE(form.perform().contains("isSuccess=\"1\""));
    // Sending must not use up the fields or the file, so the second request has to carry the same
    // 5242880 bytes.
    EXPECT_TRUE(form.perform().contains("isSuccess=\"1\""));
    const QList<QJsonObject> requests = standIn.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const QJsonObject& request : requests) {
        // The file is the last part, after both fields.
        const QJsonObject file = request.value("parts").toArray().last().toObject();
        EXPECT_EQ(file.value("size").toInt(), big.size());
        EXPECT_EQ(file.value("sha256").toString(), sha256(big));
    }
}

// Values that would cut or break a URL reach the service unchanged once encoded; a path a
// caller did not encode still gets through where the URL allows it.
TEST_F(HttpTransportTest, QueryValuesReachTheServiceUnchanged)
{
    // Unencoded, the & would end the value, the # would start a fragment, and the + could be read
    // as a space; "%h" is no valid escape.
    const QString value = QStringLiteral("a b&c#d{e}=f+g%h 中文");
    get("/logout.ashx?usingId=" + encodeQueryValue(value) + "&mac=00-1a");
    get(QStringLiteral("/get_shared_model_info.ashx?symbolUrl=inner:沙发 {1}"));
    const QList<QJsonObject> requests = standIn.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].value("query").toObject().value("usingId").toString(), value);
    EXPECT_EQ(requests[0].value("query").toObject().value("mac").toString(), QStringLiteral("00-1a"));
    // This value was sent unencoded. Its space, braces and Chinese characters can be escaped on
    // the way without changing their meaning, and it holds no &, # or % that would.
    EXPECT_EQ(requests[1].value("query").toObject().value("symbolUrl").toString(), QStringLiteral("inner:沙发 {1}"));
}

TEST_F(HttpTransportTest, TheWorkerThreadCanRequestToo)
{
    ASSERT_TRUE(standIn.setScenario(R"({"version":"209"})"));
    GetReply reply;
    std::thread worker([&reply] { reply = get("/get_version.ashx"); });
    // Joining first makes it safe to read reply here. It also blocks this thread, so the request
    // has to finish without this thread's event loop.
    worker.join();
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.body, QByteArray("209"));
}
