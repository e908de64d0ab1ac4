// Clients that misbehave on purpose against the stand-in: many slow connections at once, and
// requests larger than anything the program sends. Whatever they do, the stand-in must go on
// answering everyone else and must never keep, log or store what it refused.
#include "WebTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A plain TCP connection to the stand-in, for requests that libcurl would never send.
class Connection {
public:
    explicit Connection(int port) : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection()
    {
        if (fd >= 0)
            close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isConnected() const { return connected; }

    // False once the stand-in has stopped taking bytes (it refused and closed).
    bool send(const QByteArray& bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t count = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                                         MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += count;
        }
        return true;
    }

    // What arrives until the stand-in closes, a reset, or timeoutMs without a byte.
    QByteArray reply(int timeoutMs = 10000)
    {
        QByteArray bytes;
        pollfd readable{fd, POLLIN, 0};
        char chunk[65536];
        while (poll(&readable, 1, timeoutMs) == 1) {
            const ssize_t count = recv(fd, chunk, sizeof chunk, 0);
            if (count <= 0)
                break;
            bytes.append(chunk, static_cast<int>(count));
        }
        return bytes;
    }

private:
    int fd;
    bool connected = false;
};

int portOf(const WebStandIn& standIn)
{
    return standIn.host().section(':', -1).toInt();
}

// Far past any upload the program makes, and past what the stand-in takes.
constexpr int kOversizedMiB = 80;
// The symbol the refused uploads are for, whose list must stay empty.
const QByteArray kSymbolUrl = "inner:oversized";

QByteArray formHead()
{
    QByteArray head;
    for (const char* field : {"title", "usingId", "symbolUrl", "thumb0", "thumb1"}) {
        head += QByteArray("--XyZ\r\nContent-Disposition: form-data; name=\"") + field + "\"\r\n\r\n"
            + (QByteArray(field) == "symbolUrl" ? kSymbolUrl : QByteArray("x")) + "\r\n";
    }
    return head + "--XyZ\r\nContent-Disposition: form-data; name=\"resZip\"; filename=\"unnamed.bin\"\r\n\r\n"
        + "PK\x03\x04";
}

const QByteArray kFormTail = "\r\n--XyZ--\r\n";
const QByteArray kMiB(1 << 20, '\0');

// An upload whose package is kOversizedMiB, with its length declared up front.
void sendDeclaredUpload(Connection& connection)
{
    const QByteArray head = formHead();
    const qint64 length = head.size() + qint64(kOversizedMiB) * kMiB.size() + kFormTail.size();
    if (!connection.send("POST /v2/upload_shared_res.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: "
                         + QByteArray::number(length) + "\r\n\r\n" + head))
        return;
    for (int i = 0; i < kOversizedMiB; ++i) {
        if (!connection.send(kMiB))
            return;
    }
    connection.send(kFormTail);
}

QByteArray chunk(const QByteArray& bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// The same upload in chunks, so that no length warns of its size.
void sendChunkedUpload(Connection& connection)
{
    if (!connection.send("POST /v2/upload_shared_res.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         "Content-Type: multipart/form-data; boundary=XyZ\r\nTransfer-Encoding: chunked\r\n\r\n"
                         + chunk(formHead())))
        return;
    const QByteArray megabyte = chunk(kMiB);
    for (int i = 0; i < kOversizedMiB; ++i) {
        if (!connection.send(megabyte))
            return;
    }
    connection.send(chunk(kFormTail) + "0\r\n\r\n");
}

// A complete upload form followed by a hundred small parts more.
void sendManyParts(Connection& connection)
{
    QByteArray body = formHead() + "\r\n";
    for (int i = 0; i < 100; ++i)
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"extra" + QByteArray::number(i) + "\"\r\n\r\nx\r\n";
    body += "--XyZ--\r\n";
    connection.send("POST /v2/upload_shared_res.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// A request for the symbol's list whose head holds 20,000 header fields.
void sendHeaderFlood(Connection& connection)
{
    QByteArray head = "GET /v2/get_shared_model_info.ashx?symbolUrl=" + kSymbolUrl + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 20000; ++i)
        head += "X-Field-" + QByteArray::number(i) + ": v\r\n";
    connection.send(head + "\r\n");
}

} // namespace

using StandInHostileClientTest = StandInTest;

// Each connection holds one of the stand-in's workers while its request trickles in; the
// program's own request must not queue behind them, even when they outnumber the workers:
// each head must arrive within a few seconds, so their workers soon serve others.
TEST_F(StandInHostileClientTest, SlowClientsDoNotHoldUpOthers)
{
    // One header line a second to each connection from the moment it is made, well inside
    // any sensible wait for the next byte; at most 30 seconds, so that the test ends even when
    // the stand-in never answers.
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> slow;
    std::atomic<bool> stop{false};
    std::thread trickle([&slow, &mutex, &stop] {
        for (int second = 0; second < 30 && !stop; ++second) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (auto& connection : slow)
                    connection->send("X-Slow-" + QByteArray::number(second) + ": y\r\n");
            }
            for (int step = 0; step < 20 && !stop; ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (int i = 0; i < 70; ++i) {
        auto connection = std::make_unique<Connection>(portOf(standIn));
        EXPECT_TRUE(connection->isConnected()); // the trickle must be stopped before the test ends
        connection->send("GET /v2/get_version.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        std::lock_guard<std::mutex> lock(mutex);
        slow.push_back(std::move(connection));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    QElapsedTimer clock;
    clock.start();
    const RawReply reply = rawExchange(standIn.url("/v2/get_version.ashx"));
    const qint64 waited = clock.elapsed();
    stop = true;
    trickle.join();

    EXPECT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(waited, 5000) << "it waited behind the slow clients";
}

TEST_F(StandInHostileClientTest, OversizedRequestsAreRefusedAndNothingIsKept)
{
    const struct {
        const char* what;
        void (*send)(Connection&);
    } cases[] = {
        {"an upload past the size limit, its length declared", sendDeclaredUpload},
        {"an upload past the size limit, in chunks", sendChunkedUpload},
        {"an upload form of more than a hundred parts", sendManyParts},
        {"a request head of 20,000 header fields", sendHeaderFlood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int logged = standIn.requests().size();
        Connection connection(portOf(standIn));
        ASSERT_TRUE(connection.isConnected());
        c.send(connection);
        const QByteArray reply = connection.reply();
        // The refusal itself may be lost to the reset of a connection closed with bytes unread.
        EXPECT_FALSE(reply.startsWith("HTTP/1.1 2")) << reply.left(200).toStdString();

        EXPECT_EQ(standIn.requests().size(), logged) << "a refused request is not logged";
        EXPECT_EQ(get("/get_shared_model_info.ashx?symbolUrl=" + QString::fromLatin1(kSymbolUrl)).body.toStdString(),
                  "<models></models>");
        EXPECT_TRUE(QDir(standIn.dataFolder() + "/shared").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// Each upload may hold 64 MiB, and 24 of them at once used to hold 3 GB: the bodies held at
// once share one budget of 256 MiB. Five uploads of 60 MiB are all under way before any ends;
// the one that finds no room is read to its end, dropped and refused with a status the client
// reads, and the others' room goes back once they are answered.
TEST_F(StandInHostileClientTest, UploadsUnderWayAtOnceShareOneBudget)
{
    constexpr int kUploads = 5;
    constexpr int kAttachmentMiB = 60;
    const QByteArray formStart =
        "--XyZ\r\nContent-Disposition: form-data; name=\"content\"\r\n\r\nA long enough message.\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"usingId\"\r\n\r\nu\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"attachment\"; filename=\"unnamed.bin\"\r\n\r\n";
    const qint64 length = formStart.size() + qint64(kAttachmentMiB) * kMiB.size() + kFormTail.size();
    const QByteArray head = "POST /v2/feedback.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                            "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: "
        + QByteArray::number(length) + "\r\n\r\n";
    const auto statusLine = [](Connection& connection) {
        const QByteArray reply = connection.reply();
        return reply.left(reply.indexOf("\r\n"));
    };

    const int logged = standIn.requests().size();
    std::vector<std::unique_ptr<Connection>> uploads;
    for (int i = 0; i < kUploads; ++i) {
        uploads.push_back(std::make_unique<Connection>(portOf(standIn)));
        ASSERT_TRUE(uploads.back()->isConnected());
        ASSERT_TRUE(uploads.back()->send(head + formStart));
    }
    // A mebibyte to each in turn, so that none falls silent for long, and all but the form's
    // tail: the stand-in has read most of each, so each has taken its room, or found none,
    // before any of them ends.
    for (int i = 0; i < kAttachmentMiB; ++i) {
        for (auto& upload : uploads)
            ASSERT_TRUE(upload->send(kMiB)) << "mebibyte " << i;
    }
    for (auto& upload : uploads)
        ASSERT_TRUE(upload->send(kFormTail));
    QStringList statuses;
    for (auto& upload : uploads)
        statuses.append(QString::fromLatin1(statusLine(*upload)));
    statuses.sort();
    EXPECT_EQ(statuses.join(" | ").toStdString(), "HTTP/1.1 200 OK | HTTP/1.1 200 OK | HTTP/1.1 200 OK | "
                                                  "HTTP/1.1 200 OK | HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(standIn.requests().size(), logged + kUploads - 1) << "the refused upload is not logged";

    uploads.clear();
    Connection again(portOf(standIn));
    ASSERT_TRUE(again.send(head + formStart));
    for (int i = 0; i < kAttachmentMiB; ++i)
        ASSERT_TRUE(again.send(kMiB));
    ASSERT_TRUE(again.send(kFormTail));
    EXPECT_EQ(statusLine(again), "HTTP/1.1 200 OK") << "the room of answered uploads is given back";
}
