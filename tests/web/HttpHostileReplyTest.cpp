#include "WebTestSupport.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// What a hostile web service may answer, and what it must never make the transport do: read
// a local file or device, speak another protocol, or take in a reply of any size.

namespace {

// A loopback port that takes connections (the system does, before anyone accepts them) and
// never answers: whether a request reached it shows whether a connection was made.
class SilentPort {
public:
    SilentPort()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_fd, 8) == 0
            && getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentPort() { close(m_fd); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // Whether connections came since the last call; they are taken and closed.
    bool connected()
    {
        bool any = false;
        pollfd pending{m_fd, POLLIN, 0};
        while (poll(&pending, 1, 0) == 1) {
            close(accept(m_fd, nullptr, nullptr));
            any = true;
        }
        return any;
    }

    QString url(const char* scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/x").arg(QLatin1String(scheme)).arg(port);
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    int port = 0;
};

// A loopback port whose server speaks another protocol: it answers each request with an SSH
// banner, as a mistyped port would, and closes the connection.
class OtherProtocolPort {
public:
    OtherProtocolPort()
    {
        thread = std::thread([this] {
            while (true) {
                const int client = accept(listening.fd(), nullptr, nullptr);
                if (client < 0 || stopping)
                    break;
                // The request is read first and the connection ended in order, so that the
                // client meets the banner rather than a reset.
                char request[4096];
                (void)!read(client, request, sizeof request);
                static const char banner[] = "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
                (void)!write(client, banner, sizeof banner - 1);
                shutdown(client, SHUT_WR);
                while (read(client, request, sizeof request) > 0) {
                }
                close(client);
            }
        });
    }
    ~OtherProtocolPort()
    {
        stopping = true;
        shutdown(listening.fd(), SHUT_RDWR);
        thread.join();
    }
    OtherProtocolPort(const OtherProtocolPort&) = delete;
    OtherProtocolPort& operator=(const OtherProtocolPort&) = delete;

    QString url() const { return listening.url("http"); }

private:
    SilentPort listening;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// What this process writes to its standard error while the capture lives.
class StderrCapture {
public:
    StderrCapture() : m_saved(dup(STDERR_FILENO)), m_file(std::tmpfile())
    {
        std::fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const
    {
        std::fflush(stderr);
        std::string written;
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            written.append(buffer, n);
        return written;
    }

private:
    int m_saved;
    std::FILE* m_file;
};

// Zero bytes of the requested count ("?bytes=N"), with a declared length or chunked; sent
// counts what actually went out.
void serveZeros(const httplib::Request& request, httplib::Response& response, bool declared,
                std::atomic<std::size_t>& sent)
{
    const std::size_t total = std::stoull(request.get_param_value("bytes"));
    const auto provide = [total, &sent](std::size_t offset, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, '\0');
        const std::size_t size = std::min(block.size(), total - offset);
        if (size == 0) {
            sink.done();
            return true;
        }
        sent += size;
        return sink.write(block.data(), size);
    };
    if (declared)
        response.set_content_provider(total, "application/octet-stream",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    else
        response.set_chunked_content_provider("application/octet-stream", provide);
}

class HttpHostileReplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setHttpTimeouts({2, 2});
        setWebHost(server.host());
    }
    void TearDown() override { setHttpTimeouts(HttpTimeouts()); }

    // "/v2/redirect?to=URL" answers 302 to that URL, "/v2/target" a small page, "/v2/sized"
    // and "/v2/chunked" zeros, and a form posted to "/v2/feedback.ashx" zeros too.
    std::atomic<std::size_t> sent{0};
    LoopbackServer server{[this](httplib::Server& http) {
        http.Get("/v2/redirect", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"));
        });
        http.Get("/v2/target", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("redirect target", "text/plain");
        });
        http.Get("/v2/sized", [this](const httplib::Request& request, httplib::Response& response) {
            serveZeros(request, response, true, sent);
        });
        http.Get("/v2/chunked", [this](const httplib::Request& request, httplib::Response& response) {
            serveZeros(request, response, false, sent);
        });
        http.Post("/v2/feedback.ashx", [this](const httplib::Request& request, httplib::Response& response) {
            serveZeros(request, response, false, sent);
        });
    }};
    SilentPort silent;

    QString redirectTo(const QString& url) const
    {
        return "/redirect?to=" + encodeQueryValue(url);
    }
};

} // namespace

TEST_F(HttpHostileReplyTest, OnlyHttpAddressesAreFetchedOrFollowed)
{
    QTemporaryDir folder;
    QFile secret(folder.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("local secret");
    secret.close();
    const QString fileUrl = QUrl::fromLocalFile(secret.fileName()).toString();

    const struct {
        const char* why;
        QString path;
        bool absoluteUrl;
        bool isError;
        QByteArray body;
    } cases[] = {
        {"a local file asked for at once", fileUrl, true, true, ""},
        {"a redirect to a local file", redirectTo(fileUrl), false, true, ""},
        {"gopher asked for at once", silent.url("gopher"), true, true, ""},
        {"a redirect to gopher", redirectTo(silent.url("gopher")), false, true, ""},
        {"a redirect to dict", redirectTo(silent.url("dict")), false, true, ""},
        {"a redirect to https", redirectTo(silent.url("https")), false, true, ""},
        {"a redirect to http is followed", redirectTo(server.url("/v2/target")), false, false, "redirect target"},
        {"and so is a relative one", redirectTo("/v2/target"), false, false, "redirect target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const GetReply reply = get(c.path, c.absoluteUrl);
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.isError, c.isError);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_FALSE(silent.connected()) << "a connection was made";
    }
}

// The transport used to say of a server that answered in another protocol that its http://
// address was none; whoever reads the log then looks for a fault in the address instead of
// at the server. Each refusal says what happened.
TEST_F(HttpHostileReplyTest, TheLogSaysWhyAReplyWasRefused)
{
    OtherProtocolPort otherProtocol;
    const struct {
        const char* why;
        QString path;
        bool absoluteUrl;
        std::string said;
    } cases[] = {
        {"a server that speaks another protocol", otherProtocol.url(), true,
         "Refused: the server at " + otherProtocol.url().toStdString() + " answered with no HTTP reply"},
        {"a local file asked for at once", "file:///etc/hostname", true,
         "Refused: file:///etc/hostname is not an http:// address."},
        {"a redirect to gopher", redirectTo(silent.url("gopher")), false,
         "Refused: " + silent.url("gopher").toStdString() + " is not an http:// address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StderrCapture log;
        const GetReply reply = get(c.path, c.absoluteUrl);
        EXPECT_TRUE(reply.isError);
        const std::string said = log.text();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("is not an http:// address") != std::string::npos,
                  c.said.find("is not an http:// address") != std::string::npos)
            << said;
    }
}

// A redirect to a device that never ends used to be read until the program aborted; in a
// child with little address space it ends at once as a failure.
TEST_F(HttpHostileReplyTest, ARedirectToAnEndlessDeviceIsAFailure)
{
    const QString path = redirectTo("file:///dev/zero");
    const ChildOutcome child = runInChild(
        [&] { get("/target"); },
        [&] {
            const GetReply reply = get(path);
            return reply.calls == 1 && reply.isError && reply.body.isEmpty() ? 0 : 1;
        },
        addressSpaceLimitUsable() ? 256L * 1024 * 1024 : 0, 30);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
}

// A reply may be as large as its cap and not a byte larger; a larger one ends the transfer
// long before the server has sent it all, whether its length was declared or not, and
// whether it came at once or after a redirect. Nothing of it reaches the handler.
TEST_F(HttpHostileReplyTest, AReplyBeyondItsCapIsCutOffAsAFailure)
{
    const auto bytes = [](qint64 count) { return QStringLiteral("?bytes=%1").arg(count); };
    const qint64 cap = kMaxTextReplyBytes;
    const qint64 huge = qint64(64) << 20;
    const struct {
        const char* why;
        QString path;
        bool isError;
        qint64 size;
    } cases[] = {
        {"declared, at the cap", "/sized" + bytes(cap), false, cap},
        {"declared, a byte beyond", "/sized" + bytes(cap + 1), true, 0},
        {"chunked, at the cap", "/chunked" + bytes(cap), false, cap},
        {"chunked, a byte beyond", "/chunked" + bytes(cap + 1), true, 0},
        {"declared, huge", "/sized" + bytes(huge), true, 0},
        {"chunked, huge", "/chunked" + bytes(huge), true, 0},
        {"chunked, huge, after a redirect", redirectTo(server.url("/v2/chunked" + bytes(huge))), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        sent = 0;
        const GetReply reply = get(c.path);
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.isError, c.isError);
        EXPECT_EQ(reply.body.size(), c.size);
        EXPECT_LT(sent, std::size_t(16) << 20) << "the transfer went on";
    }
}

TEST_F(HttpHostileReplyTest, AFormWhoseAnswerPassesTheCapGetsNone)
{
    HttpPostForm form("/feedback.ashx?bytes=" + QString::number(qint64(64) << 20));
    form.addField("content", "x");
    EXPECT_TRUE(form.perform().isEmpty());
    EXPECT_LT(sent, std::size_t(16) << 20);
}

// Each call takes what its use needs: a picture may be larger than a text reply.
TEST_F(HttpHostileReplyTest, TheCallerSetsTheCap)
{
    const QString twoMegabytes = "/sized?bytes=" + QString::number(2 << 20);
    QByteArray picture;
    bool pictureFailed = true;
    httpGet(twoMegabytes, [&](QByteArray body, bool isError) {
        picture = body;
        pictureFailed = isError;
    }, false, kMaxPictureReplyBytes);
    EXPECT_FALSE(pictureFailed);
    EXPECT_EQ(picture.size(), 2 << 20);
    EXPECT_TRUE(get(twoMegabytes).isError);
}
